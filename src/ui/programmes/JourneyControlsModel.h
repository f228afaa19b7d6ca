#pragma once
// The journeys page of the rhythm tab: the five journeys as cards with a start button each,
// the length of the next journey, and while one runs its title, time left, progress and cue
// with pause or resume and an end. The running journey, the length and playback live in the
// session.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace selvo {

class ProgrammesController;
class Session;
struct JourneyRun;

class JourneyControlsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    // [{ title, styleLine, description, hint }] in journey order.
    Q_PROPERTY(QVariantList journeys READ journeys CONSTANT)
    // The lengths offered: "20 мин", "30 мин", "45 мин", "60 мин".
    Q_PROPERTY(QStringList minuteTitles READ minuteTitles CONSTANT)
    // The chosen length's place among the choices; -1 when the session holds another.
    Q_PROPERTY(int minutesIndex READ minutesIndex NOTIFY minutesChanged)
    Q_PROPERTY(QString startTitle READ startTitle NOTIFY minutesChanged)
    Q_PROPERTY(bool running READ running NOTIFY runChanged)
    Q_PROPERTY(QString title READ title NOTIFY runChanged)
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY runChanged)
    Q_PROPERTY(double progress READ progress NOTIFY runChanged)
    Q_PROPERTY(QString cue READ cue NOTIFY runChanged)
    Q_PROPERTY(QString pauseTitle READ pauseTitle NOTIFY runChanged)

  public:
    static const QList<int>& minuteOptions();
    // "<n> мин".
    static QString minutesTitle(int minutes);
    // The time left as the clock shows it (rounded up, never below 00:00).
    static QString remainingTextFor(const JourneyRun& run);
    static QString pauseTitleFor(bool playing);

    JourneyControlsModel(ProgrammesController& programmes, Session& session,
                         QObject* parent = nullptr);

    QVariantList journeys() const { return journeys_; }
    QStringList minuteTitles() const;
    int minutesIndex() const;
    QString startTitle() const;
    bool running() const;
    QString title() const;
    QString remainingText() const;
    double progress() const;
    QString cue() const;
    QString pauseTitle() const;

    // A card's start button, by the card's place; other numbers are ignored.
    Q_INVOKABLE void start(int index);
    // "Пауза" or "Продолжить", read when pressed.
    Q_INVOKABLE void togglePlay();
    // "Завершить": the sound from before comes back, paused.
    Q_INVOKABLE void end();
    // The length picker, by the choice's place; other numbers are ignored.
    Q_INVOKABLE void chooseMinutes(int index);

  signals:
    void minutesChanged();
    void runChanged();

  private:
    ProgrammesController& programmes_;
    Session& session_;
    QVariantList journeys_;
};

} // namespace selvo
