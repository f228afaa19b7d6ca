#pragma once
// The mode player bar at the bottom of the main window: what plays (artwork and title, which
// open the tuning drawer), a new composition, the timer, play / pause and the volume.
#include "ui/shell/PropertyNotifier.h"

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
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY subtitleChanged)
    Q_PROPERTY(QString artworkIcon READ artworkIcon NOTIFY artworkIconChanged)
    // "mm:ss" of a running timer; empty without one.
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY remainingTextChanged)
    // A timer or the work/break cycle counts down: the timer button shows its time.
    Q_PROPERTY(bool timerRunning READ timerRunning NOTIFY timerRunningChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(QString playSymbol READ playSymbol NOTIFY playSymbolChanged)
    Q_PROPERTY(QString playLabel READ playLabel NOTIFY playLabelChanged)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged)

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
    // Something the properties are computed from moved; each signal below then fires if its
    // value differs.
    void changed();
    void titleChanged();
    void subtitleChanged();
    void artworkIconChanged();
    void remainingTextChanged();
    void timerRunningChanged();
    void playingChanged();
    void playSymbolChanged();
    void playLabelChanged();
    void volumeChanged();

  private:
    Session& session_;

    // Fires the signal of each property whose value moved; runs on every `changed`.
    void publish();
    PropertyNotifier notifier_{this, &ModePlayerModel::changed, &ModePlayerModel::publish};
};

} // namespace selvo
