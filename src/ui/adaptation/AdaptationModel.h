#pragma once
// The studio's "Данные" tab: the switches that let the sound follow the daily schedule, a
// heart-rate sensor and the local weather, and the state of each input. It keeps nothing of its
// own: every property reads the session, its heart-rate client or its weather client.
#include "ui/adaptation/HeartDeviceListModel.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace selvo {

class Session;

class AdaptationModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(bool adaptive READ adaptive WRITE setAdaptive NOTIFY scheduleChanged)
    Q_PROPERTY(QString phaseText READ phaseText NOTIFY scheduleChanged)
    Q_PROPERTY(bool heartSync READ heartSync WRITE setHeartSync NOTIFY heartChanged)
    Q_PROPERTY(QString bpmText READ bpmText NOTIFY heartChanged)
    Q_PROPERTY(QString bpmSource READ bpmSource NOTIFY heartChanged)
    Q_PROPERTY(QString heartStatus READ heartStatus NOTIFY heartChanged)
    Q_PROPERTY(QString deviceName READ deviceName NOTIFY heartChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY heartChanged)
    Q_PROPERTY(QString searchTitle READ searchTitle NOTIFY heartChanged)
    Q_PROPERTY(selvo::HeartDeviceListModel* devices READ devices CONSTANT)
    Q_PROPERTY(bool weatherSync READ weatherSync WRITE setWeatherSync NOTIFY weatherChanged)
    Q_PROPERTY(QString city READ city WRITE setCity NOTIFY weatherChanged)
    Q_PROPERTY(QString weatherStatus READ weatherStatus NOTIFY weatherChanged)
    Q_PROPERTY(bool weatherLoading READ weatherLoading NOTIFY weatherChanged)
    // The weather service's home page; empty (and the link hidden) unless http or https.
    Q_PROPERTY(QUrl attributionUrl READ attributionUrl CONSTANT)

  public:
    static QString phaseTextFor(const QString& phase);
    // The whole beats of the pulse rate; a value that is not a number reads "0".
    static QString bpmTextFor(double bpm);
    static QString bpmSourceFor(bool followingSensor);
    static QString searchTitleFor(bool searching);
    static QUrl validAttributionURL(const QString& text);

    // `attributionAddress` is the weather service's home page from the settings.
    AdaptationModel(Session& session, const QString& attributionAddress, QObject* parent = nullptr);

    bool adaptive() const;
    void setAdaptive(bool adaptive);
    QString phaseText() const;

    bool heartSync() const;
    void setHeartSync(bool heartSync);
    QString bpmText() const;
    QString bpmSource() const;
    QString heartStatus() const;
    QString deviceName() const;
    bool searching() const;
    QString searchTitle() const { return searchTitleFor(searching()); }
    HeartDeviceListModel* devices() { return &devices_; }

    bool weatherSync() const;
    // Switching it on also fetches the weather; switching it off does not.
    void setWeatherSync(bool weatherSync);
    QString city() const;
    void setCity(const QString& city);
    QString weatherStatus() const;
    bool weatherLoading() const;
    const QUrl& attributionUrl() const { return attributionUrl_; }

    // Stops a running search, else starts one.
    Q_INVOKABLE void toggleSearch();
    Q_INVOKABLE void disconnectSensor();
    Q_INVOKABLE void connectDevice(const QString& deviceId);
    // Return in the city field and the refresh button.
    Q_INVOKABLE void fetchWeather();

  signals:
    void scheduleChanged();
    void heartChanged();
    void weatherChanged();

  private:
    // What each group shows, as last announced: its signal fires only when that changes.
    struct Schedule {
        bool adaptive;
        QString phase;
        bool operator==(const Schedule&) const = default;
    };
    struct Heart {
        bool heartSync;
        QString bpm, source, status, device;
        bool searching;
        bool operator==(const Heart&) const = default;
    };
    struct Outside {
        bool weatherSync;
        QString city, status;
        bool loading;
        bool operator==(const Outside&) const = default;
    };

    void refreshSchedule();
    void refreshHeart();
    void refreshWeather();

    Session& session_;
    HeartDeviceListModel devices_;
    QUrl attributionUrl_;
    std::optional<Schedule> schedule_;
    std::optional<Heart> heart_;
    std::optional<Outside> weather_;
};

} // namespace selvo
