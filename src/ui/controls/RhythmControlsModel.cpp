/*
 * Turns the session's state into the numbers and texts of the rhythm tab and passes the user's
 * changes back. The static functions ending in `For` map plain values, and the getters feed them
 * from the session. Session and programme signals raise `changed`, on which publish() compares the
 * properties one by one. Setters store nothing here, so a change shows only after the session has
 * signalled it. Reads of the tone go through shownMix(), while writes start from the session's own
 * mix; the two can differ while a ritual runs.
 */
#include "ui/controls/RhythmControlsModel.h"

#include "model/Numbers.h"
#include "model/RhythmPreset.h"
#include "session/ModesController.h"
#include "session/ProgrammesController.h"
#include "session/Session.h"

#include <QVariantMap>
#include <algorithm>
#include <array>
#include <cmath>

namespace selvo {

namespace {

constexpr int presetsPage = 0;
constexpr int biorhythmPage = 1;
constexpr int journeysPage = 2;
// The index is the segment and the entry its page, so segment 1 opens page 2 and segment 2 opens
// page 1. Both conversions below search or index this table, which keeps them inverse to each
// other.
constexpr std::array<int, 3> segmentPages{presetsPage, journeysPage, biorhythmPage};

QString presetSubtitle(RhythmPreset preset) {
    // There is no default case, so a compiler that checks switches can report a preset without a
    // text. The return at the end covers a value outside the enum.
    switch (preset) {
    case RhythmPreset::off:
        return QStringLiteral("Только фон и музыка");
    case RhythmPreset::delta:
        return QStringLiteral("3 Гц · несущая 130 Гц");
    case RhythmPreset::theta:
        return QStringLiteral("6 Гц · несущая 160 Гц");
    case RhythmPreset::alpha:
        return QStringLiteral("10 Гц · несущая 180 Гц");
    case RhythmPreset::beta:
        return QStringLiteral("20 Гц · несущая 220 Гц");
    case RhythmPreset::pulse:
        return QStringLiteral("60 BPM · ручной темп");
    case RhythmPreset::heart:
        return QStringLiteral("ЧСС с датчика · ручной BPM при отсутствии данных");
    }
    return QString();
}

bool isBinaural(double rhythmMode) {
    // Splits at the middle, so the texts always settle on one of the two types. A stored 0.3 reads
    // as binaural here, while toneSegmentFor() selects no segment for it.
    return rhythmMode < 0.5; // NaN reads as isochronic, as the comparison fails
}

} // namespace

int RhythmControlsModel::shownPageFor(int page) {
    // An unknown page such as 7 shows the biorhythm page, yet segmentForPage() gives -1 for it, so
    // the picker marks nothing.
    return page == presetsPage || page == journeysPage ? page : biorhythmPage;
}

int RhythmControlsModel::segmentForPage(int page) {
    const auto hit = std::find(segmentPages.begin(), segmentPages.end(), page);
    return hit == segmentPages.end() ? -1 : static_cast<int>(hit - segmentPages.begin());
}

int RhythmControlsModel::pageForSegment(int segment) {
    // The range is tested while the number is still signed; after the cast a negative segment
    // would be a huge index.
    if (segment < 0 || segment >= static_cast<int>(segmentPages.size())) return -1;
    return segmentPages[static_cast<std::size_t>(segment)];
}

int RhythmControlsModel::toneSegmentFor(double rhythmMode) {
    if (rhythmMode == 0.0) return 0;
    if (rhythmMode == 1.0) return 1;
    return -1;
}

QString RhythmControlsModel::toneNoteFor(double rhythmMode) {
    return isBinaural(rhythmMode)
               ? QStringLiteral("Для бинауральной пары нужны стереонаушники.")
               : QStringLiteral("Изохронный тон пульсирует одинаково в обоих каналах; наушники "
                                "необязательны.");
}

QString RhythmControlsModel::beatLabelFor(double rhythmMode) {
    return isBinaural(rhythmMode) ? QStringLiteral("Разница тонов")
                                  : QStringLiteral("Частота пульсации");
}

QString RhythmControlsModel::levelTextFor(double level) {
    // The product is cut, not rounded: 0.29 × 100 comes out just under 29 in binary floating
    // point, which is why it reads 28.
    return QStringLiteral("%1 %").arg(saturatingTrunc(level * 100.0, -1000000, 1000000, 0));
}

QString RhythmControlsModel::beatTextFor(double beat) {
    // A beat that is not finite reads as "0.0 Гц". The plain %1 keeps a decimal point in every
    // locale.
    return QStringLiteral("%1 Гц").arg(std::isfinite(beat) ? beat : 0.0, 0, 'f', 1);
}

QString RhythmControlsModel::cycleLengthTextFor(double minutes) {
    return QStringLiteral("%1 мин").arg(saturatingTrunc(minutes, 0, 1000000, 0));
}

QString RhythmControlsModel::nextCycleTextFor(const DailyRhythm& rhythm, bool cycles, double hour) {
    // The tests run before cycleRemaining() is called, so it is asked only for a usable schedule
    // and a waking hour.
    if (!cycles || !rhythm.usable() || !rhythm.awake(hour)) return QString();
    return QStringLiteral("Новый цикл через %1 мин").arg(rhythm.cycleRemaining(hour));
}

RhythmControlsModel::RhythmControlsModel(Session& session, ViewState& viewState, QObject* parent)
    : QObject(parent), session_(session), viewState_(viewState),
      journeys_(session.programmes(), session) {
    // The list is filled once, as the property is constant. Its order is that of
    // `allRhythmPresets`, the same array applyPreset() indexes.
    for (const RhythmPreset preset : allRhythmPresets)
        presets_.append(QVariantMap{{QStringLiteral("title"), rawValue(preset)},
                                    {QStringLiteral("subtitle"), presetSubtitle(preset)}});
    // The page has its own signal and does not pass through `changed`; publish() has no entry for
    // it.
    connect(&viewState_, &ViewState::rhythmPageChanged, this, &RhythmControlsModel::pageChanged);
    // The clock-bound texts follow the session's minute refresh.
    for (const auto signal :
         {&Session::mixChanged, &Session::heartSyncChanged, &Session::adaptiveChanged,
          &Session::cyclesChanged, &Session::rhythmChanged, &Session::sessionChanged})
        connect(&session_, signal, this, &RhythmControlsModel::changed);
    connect(&session_.programmes(), &ProgrammesController::programmeChanged, this,
            &RhythmControlsModel::changed);
}

Mix RhythmControlsModel::shownMix() const {
    // Asks about a ritual, not about programmes in general: during a journey alone the tone type
    // and level still come from the user's own mix.
    return session_.programmes().ritualRunning() ? session_.effectiveMix() : session_.mix();
}

int RhythmControlsModel::activePreset() const {
    const auto preset = session_.modes().activeRhythmPreset();
    // The enum's number serves as the row number, so the enum must keep the order of
    // `allRhythmPresets`.
    return preset ? static_cast<int>(*preset) : -1;
}

int RhythmControlsModel::toneSegment() const {
    return toneSegmentFor(shownMix().rhythmMode);
}

QString RhythmControlsModel::toneNote() const {
    return toneNoteFor(shownMix().rhythmMode);
}

bool RhythmControlsModel::toneLocked() const {
    return session_.programmes().programmeRunning();
}

bool RhythmControlsModel::levelLocked() const {
    // Narrower than toneLocked(): a journey without a ritual leaves the level free to move.
    return session_.programmes().ritualRunning();
}

double RhythmControlsModel::level() const {
    return shownMix().binaural;
}

double RhythmControlsModel::beat() const {
    // Stays with the mix even during a journey, so the slider's position and beatText() can show
    // different beats.
    return shownMix().beat;
}

QString RhythmControlsModel::beatLabel() const {
    return beatLabelFor(shownMix().rhythmMode);
}

QString RhythmControlsModel::beatText() const {
    const auto& journey = session_.programmes().journey();
    // A journey takes precedence over the mix, and its beat is read anew on each call.
    return beatTextFor(journey ? journey->currentBeat() : shownMix().beat);
}

QString RhythmControlsModel::phase() const {
    return session_.rhythm().phase(hour());
}

double RhythmControlsModel::hour() const {
    return session_.rhythmHour();
}

double RhythmControlsModel::wakeHour() const {
    return session_.wakeHour();
}

double RhythmControlsModel::sleepHour() const {
    return session_.sleepHour();
}

double RhythmControlsModel::cycleMinutes() const {
    return session_.cycleMinutes();
}

QString RhythmControlsModel::wakeText() const {
    return DailyRhythm::timeLabel(wakeHour());
}

QString RhythmControlsModel::sleepText() const {
    return DailyRhythm::timeLabel(sleepHour());
}

bool RhythmControlsModel::scheduleUnusable() const {
    return !session_.rhythm().usable();
}

bool RhythmControlsModel::adaptive() const {
    return session_.adaptive();
}

bool RhythmControlsModel::cycles() const {
    return session_.cycles();
}

QString RhythmControlsModel::nextCycleText() const {
    return nextCycleTextFor(session_.rhythm(), cycles(), hour());
}

QStringList RhythmControlsModel::pageTitles() const {
    return {QStringLiteral("Пресеты"), QStringLiteral("Путешествия"), QStringLiteral("Биоритмы")};
}

void RhythmControlsModel::chooseSegment(int segment) {
    const int page = pageForSegment(segment);
    // A segment outside the picker gives -1 and leaves the page as it was.
    if (page >= 0) viewState_.setRhythmPage(page);
}

// `field` is a pointer to a member of Mix, such as &Mix::beat. The whole mix is copied, one member
// replaced and the copy set, so the other members keep their values. The copy comes from the
// session's mix rather than shownMix(), so what a ritual is playing is not written into the user's
// own mix.
template <typename Field> void RhythmControlsModel::writeMixField(Field field, double value) {
    Mix m = session_.mix();
    m.*field = value;
    session_.setMix(m);
}

void RhythmControlsModel::setRhythmMode(double mode) {
    // A mix knows only the two tone types.
    if (toneLocked() || (mode != 0.0 && mode != 1.0)) return;
    writeMixField(&Mix::rhythmMode, mode);
}

void RhythmControlsModel::setLevel(double level) {
    if (levelLocked() || !std::isfinite(level)) return;
    writeMixField(&Mix::binaural, clamp01(level));
}

void RhythmControlsModel::setBeat(double beat) {
    // std::clamp would let NaN through, because its comparisons all fail, so the finite test comes
    // first. Infinity is refused too rather than moved to an end of the range. Of finite input, 50
    // becomes 40 and 0.1 becomes 0.5.
    if (toneLocked() || !std::isfinite(beat)) return;
    writeMixField(&Mix::beat, std::clamp(beat, beatMinimum, beatMaximum));
}

void RhythmControlsModel::applyPreset(int index) {
    // Only the index is checked, not a lock, as presets can be applied during a programme.
    if (index < 0 || index >= static_cast<int>(allRhythmPresets.size())) return;
    session_.modes().applyRhythmPreset(allRhythmPresets[static_cast<std::size_t>(index)]);
}

void RhythmControlsModel::setAdaptive(bool adaptive) {
    // Handed on as given, like the values in the four setters below; none of them looks at the
    // tone locks.
    session_.setAdaptive(adaptive);
}

void RhythmControlsModel::setCycles(bool cycles) {
    session_.setCycles(cycles);
}

void RhythmControlsModel::setWakeHour(double hour) {
    session_.setWakeHour(hour);
}

void RhythmControlsModel::setSleepHour(double hour) {
    session_.setSleepHour(hour);
}

void RhythmControlsModel::setCycleMinutes(double minutes) {
    session_.setCycleMinutes(minutes);
}

void RhythmControlsModel::publish() {
    // Each property with its own signal needs an entry here; without one, QML bindings to it would
    // keep the old value. Numbers and their texts are compared separately because one can move
    // without the other: a beat going from 6.01 to 6.02 fires `beatChanged`, while its text stays
    // "6.0 Гц".
    notifier_.update(this, &RhythmControlsModel::activePresetChanged,
                     &RhythmControlsModel::activePreset);
    notifier_.update(this, &RhythmControlsModel::toneSegmentChanged,
                     &RhythmControlsModel::toneSegment);
    notifier_.update(this, &RhythmControlsModel::toneNoteChanged, &RhythmControlsModel::toneNote);
    notifier_.update(this, &RhythmControlsModel::toneLockedChanged,
                     &RhythmControlsModel::toneLocked);
    notifier_.update(this, &RhythmControlsModel::levelLockedChanged,
                     &RhythmControlsModel::levelLocked);
    notifier_.update(this, &RhythmControlsModel::levelChanged, &RhythmControlsModel::level);
    notifier_.update(this, &RhythmControlsModel::levelTextChanged, &RhythmControlsModel::levelText);
    notifier_.update(this, &RhythmControlsModel::beatChanged, &RhythmControlsModel::beat);
    notifier_.update(this, &RhythmControlsModel::beatLabelChanged, &RhythmControlsModel::beatLabel);
    notifier_.update(this, &RhythmControlsModel::beatTextChanged, &RhythmControlsModel::beatText);
    // The phase, the hour and the next-cycle text also move with the clock, without any setting
    // being changed.
    notifier_.update(this, &RhythmControlsModel::phaseChanged, &RhythmControlsModel::phase);
    notifier_.update(this, &RhythmControlsModel::hourChanged, &RhythmControlsModel::hour);
    notifier_.update(this, &RhythmControlsModel::wakeHourChanged, &RhythmControlsModel::wakeHour);
    notifier_.update(this, &RhythmControlsModel::sleepHourChanged, &RhythmControlsModel::sleepHour);
    notifier_.update(this, &RhythmControlsModel::cycleMinutesChanged,
                     &RhythmControlsModel::cycleMinutes);
    notifier_.update(this, &RhythmControlsModel::wakeTextChanged, &RhythmControlsModel::wakeText);
    notifier_.update(this, &RhythmControlsModel::sleepTextChanged, &RhythmControlsModel::sleepText);
    notifier_.update(this, &RhythmControlsModel::scheduleUnusableChanged,
                     &RhythmControlsModel::scheduleUnusable);
    notifier_.update(this, &RhythmControlsModel::adaptiveChanged, &RhythmControlsModel::adaptive);
    notifier_.update(this, &RhythmControlsModel::cyclesChanged, &RhythmControlsModel::cycles);
    // Cut to whole minutes, so going from 90.2 to 90.8 changes `cycleMinutes` but not this text.
    notifier_.update(this, &RhythmControlsModel::cycleLengthTextChanged,
                     &RhythmControlsModel::cycleLengthText);
    notifier_.update(this, &RhythmControlsModel::nextCycleTextChanged,
                     &RhythmControlsModel::nextCycleText);
}

} // namespace selvo
