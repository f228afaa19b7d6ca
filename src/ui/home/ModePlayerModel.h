#pragma once
// The mode player bar at the bottom of the main window: what plays (artwork and title, which
// open the tuning drawer), a new composition, the timer, play / pause and the volume.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace selvo {

class Session;

class ModePlayerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString artworkIcon READ artworkIcon NOTIFY changed)
    // "mm:ss" of a running timer; empty without one.
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY changed)
    // A timer or the work/break cycle counts down: the timer button shows its time.
    Q_PROPERTY(bool timerRunning READ timerRunning NOTIFY changed)
    Q_PROPERTY(bool playing READ playing NOTIFY changed)
    Q_PROPERTY(QString playSymbol READ playSymbol NOTIFY changed)
    Q_PROPERTY(QString playLabel READ playLabel NOTIFY changed)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY changed)

  public:
    // The step's name while a ritual runs, else the mode title.
    static QString titleFor(const std::optional<QString>& ritualStep, const QString& modeTitle);
    static QString subtitleFor(bool modeConfigured);
    static QString artworkIconFor(bool modeConfigured, const QString& modeIcon);
    static QString remainingTextFor(const std::optional<double>& remaining);
    static QString playSymbolFor(bool playing);
    // The accessible name of the play button.
    static QString playLabelFor(bool playing);

    explicit ModePlayerModel(Session& session, QObject* parent = nullptr);

    QString title() const;
    QString subtitle() const;
    QString artworkIcon() const;
    QString remainingText() const;
    bool timerRunning() const;
    bool playing() const;
    QString playSymbol() const { return playSymbolFor(playing()); }
    QString playLabel() const { return playLabelFor(playing()); }
    double volume() const;
    void setVolume(double volume);

    // Reads `playing` when pressed: pause while playing, else play.
    Q_INVOKABLE void togglePlay();
    Q_INVOKABLE void newComposition();

  signals:
    void changed();

  private:
    Session& session_;
};

} // namespace selvo
