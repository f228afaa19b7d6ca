#pragma once
// The studio's player: what sounds (a ritual's step, a journey, or the scene), the status
// pills, the movement and balance sliders (locked while a ritual runs), play / pause, the
// favourite and timer buttons, the hint line and the master volume.
#include "ui/shell/PropertyNotifier.h"
#include "ui/shell/ViewState.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace selvo {

class Session;
enum class SoundScene;
enum class SoundJourney;

class StudioPlayerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY subtitleChanged)
    Q_PROPERTY(bool biorhythmPillShown READ biorhythmPillShown NOTIFY biorhythmPillShownChanged)
    Q_PROPERTY(QString biorhythmPhase READ biorhythmPhase NOTIFY biorhythmPhaseChanged)
    Q_PROPERTY(bool sleepPillShown READ sleepPillShown NOTIFY sleepPillShownChanged)
    // A ritual runs: the sound field and both sliders take no input.
    Q_PROPERTY(bool locked READ locked NOTIFY lockedChanged)
    Q_PROPERTY(double character READ character NOTIFY characterChanged)
    Q_PROPERTY(double balance READ balance NOTIFY balanceChanged)
    Q_PROPERTY(QString movementSummary READ movementSummary NOTIFY movementSummaryChanged)
    Q_PROPERTY(QString movementValueText READ movementValueText NOTIFY movementValueTextChanged)
    Q_PROPERTY(QString movementHint READ movementHint NOTIFY movementHintChanged)
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY balanceTextChanged)
    Q_PROPERTY(QString balanceHint READ balanceHint NOTIFY balanceHintChanged)
    Q_PROPERTY(QString playSymbol READ playSymbol NOTIFY playSymbolChanged)
    Q_PROPERTY(QString playLabel READ playLabel NOTIFY playLabelChanged)
    // A timer or the work/break cycle counts down.
    Q_PROPERTY(bool timerActive READ timerActive NOTIFY timerActiveChanged)
    Q_PROPERTY(QString hintLine READ hintLine NOTIFY hintLineChanged)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged)

  public:
    static QString statusTextFor(bool playing);
    // The ritual's step while one runs, else the journey's title, else the scene's name.
    static QString titleFor(const std::optional<QString>& ritualStep,
                            std::optional<SoundJourney> journey, SoundScene scene);
    // The ritual's name, else the journey's line, else the scene's line.
    static QString subtitleFor(const std::optional<QString>& ritualName,
                               std::optional<SoundJourney> journey, SoundScene scene);
    // "<summary>, <n> процентов", n the character in whole percent, truncated.
    static QString movementValueFor(const QString& summary, double character);
    static QString movementHintFor(bool locked);
    static QString balanceHintFor(bool locked);
    // The balance in whole percent, truncated, and "%".
    static QString balanceTextFor(double balance);
    // The time left of a timer with its prefix, else the hot key's reminder when it holds its
    // registration, else the space bar's.
    static QString hintFor(const std::optional<double>& remaining, bool pomodoro, bool breakTime,
                           bool hotKeyRegistered);

    StudioPlayerModel(Session& session, ViewState& viewState, QObject* parent = nullptr);

    bool playing() const;
    QString statusText() const { return statusTextFor(playing()); }
    QString title() const;
    QString subtitle() const;
    bool biorhythmPillShown() const;
    QString biorhythmPhase() const;
    bool sleepPillShown() const;
    bool locked() const;
    double character() const;
    double balance() const;
    QString movementSummary() const;
    QString movementValueText() const { return movementValueFor(movementSummary(), character()); }
    QString movementHint() const { return movementHintFor(locked()); }
    QString balanceText() const { return balanceTextFor(balance()); }
    QString balanceHint() const { return balanceHintFor(locked()); }
    QString playSymbol() const;
    QString playLabel() const;
    bool timerActive() const;
    QString hintLine() const;
    double volume() const;
    void setVolume(double volume);

    // Reads `playing` when pressed: pause while playing, else play.
    Q_INVOKABLE void togglePlay();
    Q_INVOKABLE void saveFavorite();
    // Every step of the movement slider; nothing while a ritual runs.
    Q_INVOKABLE void setMovement(double value);
    // The movement slider was let go: the edit is saved at once.
    Q_INVOKABLE void movementReleased();
    // Every step of the balance slider; nothing while a ritual runs.
    Q_INVOKABLE void setBalance(double value);
    Q_INVOKABLE void showBiorhythm();
    Q_INVOKABLE void openSleepWindow();
    Q_INVOKABLE void toggleTimer();

  signals:
    // Something the properties are computed from moved; each signal below then fires if its
    // value differs.
    void changed();
    void playingChanged();
    void statusTextChanged();
    void titleChanged();
    void subtitleChanged();
    void biorhythmPillShownChanged();
    void biorhythmPhaseChanged();
    void sleepPillShownChanged();
    void lockedChanged();
    void characterChanged();
    void balanceChanged();
    void movementSummaryChanged();
    void movementValueTextChanged();
    void movementHintChanged();
    void balanceTextChanged();
    void balanceHintChanged();
    void playSymbolChanged();
    void playLabelChanged();
    void timerActiveChanged();
    void hintLineChanged();
    void volumeChanged();

  private:
    Session& session_;
    ViewState& viewState_;

    // Fires the signal of each property whose value moved; runs on every `changed`.
    void publish();
    PropertyNotifier notifier_{this, &StudioPlayerModel::changed, &StudioPlayerModel::publish};
};

} // namespace selvo
