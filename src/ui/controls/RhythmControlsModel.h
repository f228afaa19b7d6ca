#pragma once
// The "Ритмы" tab: three pages (tone presets, journeys, biorhythm) chosen by the window's
// rhythm page. Every value is read from the session and every change goes straight into it:
// the tone type, level and beat each as one field of the mix, a preset row as the session's
// preset, the schedule, the activity cycle and adaptation through their setters.
//
// While a journey runs its beat follows the journey: the tone type and the beat slider are
// disabled and the beat row reads the journey's live beat. While a ritual runs the ritual owns
// the sound: the tone controls show what plays and take no input; the presets stay usable
// (applying one ends the ritual).
#include "model/Mix.h"
#include "ui/programmes/JourneyControlsModel.h"
#include "ui/shell/PropertyNotifier.h"
#include "ui/shell/ViewState.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace selvo {

class Session;
struct DailyRhythm;

class RhythmControlsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    // The window's page value as it stands: 0 presets, 2 journeys, anything else biorhythm.
    Q_PROPERTY(int page READ page NOTIFY pageChanged)
    // The page shown: 0 presets, 1 biorhythm, 2 journeys.
    Q_PROPERTY(int shownPage READ shownPage NOTIFY pageChanged)
    // The picker's segments in their order ("Пресеты", "Путешествия", "Биоритмы") and the one
    // the page value names; -1 when it names none.
    Q_PROPERTY(QStringList pageTitles READ pageTitles CONSTANT)
    Q_PROPERTY(int pageSegment READ pageSegment NOTIFY pageChanged)
    Q_PROPERTY(selvo::JourneyControlsModel* journeys READ journeys CONSTANT)

    // Presets page. [{ title, subtitle }] in preset order.
    Q_PROPERTY(QVariantList presets READ presets CONSTANT)
    // The preset the mix matches; -1 for none.
    Q_PROPERTY(int activePreset READ activePreset NOTIFY activePresetChanged)
    // 0 binaural, 1 isochronic, -1 when the stored value is neither.
    Q_PROPERTY(int toneSegment READ toneSegment NOTIFY toneSegmentChanged)
    Q_PROPERTY(QString toneNote READ toneNote NOTIFY toneNoteChanged)
    Q_PROPERTY(bool toneLocked READ toneLocked NOTIFY toneLockedChanged)
    Q_PROPERTY(bool levelLocked READ levelLocked NOTIFY levelLockedChanged)
    Q_PROPERTY(double level READ level NOTIFY levelChanged)
    Q_PROPERTY(QString levelText READ levelText NOTIFY levelTextChanged)
    Q_PROPERTY(double beat READ beat NOTIFY beatChanged)
    Q_PROPERTY(QString beatLabel READ beatLabel NOTIFY beatLabelChanged)
    Q_PROPERTY(QString beatText READ beatText NOTIFY beatTextChanged)

    // Biorhythm page.
    Q_PROPERTY(QString phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(double hour READ hour NOTIFY hourChanged)
    Q_PROPERTY(double wakeHour READ wakeHour NOTIFY wakeHourChanged)
    Q_PROPERTY(double sleepHour READ sleepHour NOTIFY sleepHourChanged)
    Q_PROPERTY(double cycleMinutes READ cycleMinutes NOTIFY cycleMinutesChanged)
    Q_PROPERTY(QString wakeText READ wakeText NOTIFY wakeTextChanged)
    Q_PROPERTY(QString sleepText READ sleepText NOTIFY sleepTextChanged)
    // Between waking and sleep lie fewer than 6 or more than 20 hours.
    Q_PROPERTY(bool scheduleUnusable READ scheduleUnusable NOTIFY scheduleUnusableChanged)
    Q_PROPERTY(bool adaptive READ adaptive NOTIFY adaptiveChanged)
    Q_PROPERTY(bool cycles READ cycles NOTIFY cyclesChanged)
    Q_PROPERTY(QString cycleLengthText READ cycleLengthText NOTIFY cycleLengthTextChanged)
    // Empty while the line is not shown.
    Q_PROPERTY(QString nextCycleText READ nextCycleText NOTIFY nextCycleTextChanged)

  public:
    // The beat slider's range, in Hz.
    static constexpr double beatMinimum = 0.5;
    static constexpr double beatMaximum = 40.0;

    static int shownPageFor(int page);
    // The picker shows the pages in the order 0, 2, 1.
    static int segmentForPage(int page);
    static int pageForSegment(int segment);
    static int toneSegmentFor(double rhythmMode);
    static QString toneNoteFor(double rhythmMode);
    static QString beatLabelFor(double rhythmMode);
    // The level in whole percent, truncated (0.29 reads "28 %").
    static QString levelTextFor(double level);
    // One decimal and " Гц".
    static QString beatTextFor(double beat);
    // The length in whole minutes, truncated, and " мин".
    static QString cycleLengthTextFor(double minutes);
    // "Новый цикл через <n> мин" while the cycles are on, the schedule usable and the hour a
    // waking one; empty otherwise.
    static QString nextCycleTextFor(const DailyRhythm& rhythm, bool cycles, double hour);

    RhythmControlsModel(Session& session, ViewState& viewState, QObject* parent = nullptr);

    int page() const { return viewState_.rhythmPage(); }
    int shownPage() const { return shownPageFor(page()); }
    QStringList pageTitles() const;
    int pageSegment() const { return segmentForPage(page()); }
    JourneyControlsModel* journeys() { return &journeys_; }

    QVariantList presets() const { return presets_; }
    int activePreset() const;
    int toneSegment() const;
    QString toneNote() const;
    bool toneLocked() const;
    bool levelLocked() const;
    double level() const;
    QString levelText() const { return levelTextFor(level()); }
    double beat() const;
    QString beatLabel() const;
    QString beatText() const;

    QString phase() const;
    double hour() const;
    double wakeHour() const;
    double sleepHour() const;
    double cycleMinutes() const;
    QString wakeText() const;
    QString sleepText() const;
    bool scheduleUnusable() const;
    bool adaptive() const;
    bool cycles() const;
    QString cycleLengthText() const { return cycleLengthTextFor(cycleMinutes()); }
    QString nextCycleText() const;

    // The page picker, by segment: "Пресеты" writes 0, "Путешествия" 2, "Биоритмы" 1.
    Q_INVOKABLE void chooseSegment(int segment);
    // Each writes one field of the mix; refused while the control is locked.
    Q_INVOKABLE void setRhythmMode(double mode);
    Q_INVOKABLE void setLevel(double level);
    Q_INVOKABLE void setBeat(double beat);
    // A preset row, by its place in the list; other numbers are ignored.
    Q_INVOKABLE void applyPreset(int index);
    Q_INVOKABLE void setAdaptive(bool adaptive);
    Q_INVOKABLE void setCycles(bool cycles);
    Q_INVOKABLE void setWakeHour(double hour);
    Q_INVOKABLE void setSleepHour(double hour);
    Q_INVOKABLE void setCycleMinutes(double minutes);

  signals:
    void pageChanged();
    // Something the properties are computed from moved; each signal below then fires if its
    // value differs.
    void changed();
    void activePresetChanged();
    void toneSegmentChanged();
    void toneNoteChanged();
    void toneLockedChanged();
    void levelLockedChanged();
    void levelChanged();
    void levelTextChanged();
    void beatChanged();
    void beatLabelChanged();
    void beatTextChanged();
    void phaseChanged();
    void hourChanged();
    void wakeHourChanged();
    void sleepHourChanged();
    void cycleMinutesChanged();
    void wakeTextChanged();
    void sleepTextChanged();
    void scheduleUnusableChanged();
    void adaptiveChanged();
    void cyclesChanged();
    void cycleLengthTextChanged();
    void nextCycleTextChanged();

  private:
    // The mix the tone controls show: what plays while a ritual runs, else the user's own.
    Mix shownMix() const;
    template <typename Field> void writeMixField(Field field, double value);

    Session& session_;
    ViewState& viewState_;
    JourneyControlsModel journeys_;
    QVariantList presets_;

    // Fires the signal of each property whose value moved; runs on every `changed`.
    void publish();
    PropertyNotifier notifier_{this, &RhythmControlsModel::changed, &RhythmControlsModel::publish};
};

} // namespace selvo
