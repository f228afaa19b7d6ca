#pragma once
// The weather client as the session and the adaptation tab see it: it looks a city up, fetches
// the current weather there and answers whether it rains now. `onChange` runs after every
// successful update; switching `enabled` off also stops the periodic refresh.
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace selvo {

class Weather : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString city READ city WRITE setCity NOTIFY stateChanged)
    Q_PROPERTY(QString status READ status NOTIFY stateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)

  public:
    using QObject::QObject;
    ~Weather() override = default;

    virtual QString city() const = 0;
    virtual void setCity(const QString& city) = 0;
    virtual QString status() const = 0;
    virtual std::optional<double> temperature() const = 0;
    virtual std::optional<int> code() const = 0;
    virtual bool loading() const = 0;

    // Starts a look-up and forecast; the outcome arrives in the published state.
    virtual void fetch() = 0;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool rainy() const = 0;
    virtual void setOnChange(std::function<void()> callback) = 0;

  signals:
    void stateChanged();
};

} // namespace selvo
