#pragma once
// The studio's footer: whether sound is being synthesized, and how long it has played.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace selvo {

class Session;

class StudioFooterModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY timeChanged)

  public:
    static QString statusTextFor(bool playing);
    // "mm:ss В ПРОСТРАНСТВЕ" of the seconds played, rounded up.
    static QString timeTextFor(double elapsed);

    explicit StudioFooterModel(Session& session, QObject* parent = nullptr);

    QString statusText() const;
    QString timeText() const;

  signals:
    void statusChanged();
    void timeChanged();

  private:
    Session& session_;
};

} // namespace selvo
