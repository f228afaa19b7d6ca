/*
 * Decides what the player shows and passes its controls on to the session and the view state. A
 * running ritual outranks a journey, and a journey outranks the scene: the getters gather the
 * optional values, and static functions pick the text from plain arguments. Session and programme
 * signals meet in `changed`, which runs `publish` to compare the properties one by one. Movement
 * and balance writes are refused while a ritual runs, whereas play, volume, favourite and timer
 * are passed on regardless.
 */
#include "ui/studio/StudioPlayerModel.h"

#include "adaptation/GlobalHotKey.h"
#include "model/Numbers.h"
#include "session/ModesController.h"
#include "session/ProgrammesController.h"
#include "session/Session.h"
#include "ui/controls/MusicMovementSummary.h"
#include "ui/controls/PlayButton.h"

namespace selvo {

namespace {

// The player's line under a journey's title.
QString journeyLine(SoundJourney journey) {
    switch (journey) {
    case SoundJourney::stillness:
        return QStringLiteral("Приглушённые клавиши");
    case SoundJourney::horizon:
        return QStringLiteral("Воздушная сцена");
    case SoundJourney::timeless:
        return QStringLiteral("Неспешный эмбиент");
    case SoundJourney::kindness:
        return QStringLiteral("Камерная мелодия");
    case SoundJourney::imagery:
        return QStringLiteral("Пространственные созвучия");
    }
    // Satisfies the compiler for a value outside the enumerators; a journey added to the enum
    // without a case above would show an empty line.
    return QString();
}

QString sceneLine(SoundScene scene) {
    switch (scene) {
    case SoundScene::focus:
        return QStringLiteral("Меньше шума вокруг. Больше места для мысли.");
    case SoundScene::relax:
        return QStringLiteral("Отпусти лишнее. Побудь здесь.");
    case SoundScene::sleep:
        return QStringLiteral("День закончился. Можно замедлиться.");
    case SoundScene::flow:
        return QStringLiteral("Мягкий ритм для того, что любишь.");
    }
    return QString();
}

std::int64_t wholePercent(double unit) {
    // Scales a 0 to 1 setting to whole percent within 0 to 100, dropping the fraction: 0.356 gives
    // 35. The spoken movement value and the balance text share this, so they round alike.
    return saturatingTrunc(unit * 100.0, 0, 100, 0);
}

} // namespace

QString StudioPlayerModel::statusTextFor(bool playing) {
    return playing ? QStringLiteral("ПРОСТРАНСТВО ЗВУЧИТ")
                   : QStringLiteral("ПРОСТРАНСТВО ДЛЯ ТЕБЯ");
}

QString StudioPlayerModel::titleFor(const std::optional<QString>& ritualStep,
                                    std::optional<SoundJourney> journey, SoundScene scene) {
    // Presence decides, not content: a ritual step with an empty name still wins and leaves the
    // title empty.
    if (ritualStep) return *ritualStep;
    // The namespace must be spelled out, because inside the class the plain name `title` finds the
    // member function and hides the free one.
    if (journey) return selvo::title(*journey);
    return rawValue(scene);
}

QString StudioPlayerModel::subtitleFor(const std::optional<QString>& ritualName,
                                       std::optional<SoundJourney> journey, SoundScene scene) {
    // Follows the same precedence as `titleFor`, so title and subtitle describe the same source:
    // with a ritual, the step above and the ritual's name below.
    if (ritualName) return *ritualName;
    if (journey) return journeyLine(*journey);
    return sceneLine(scene);
}

QString StudioPlayerModel::movementValueFor(const QString& summary, double character) {
    // `arg` fills the lowest-numbered marker first, so the summary must come before the
    // percentage. A character of 0.356 ends the text with "35 процентов".
    return QStringLiteral("%1, %2 процентов").arg(summary).arg(wholePercent(character));
}

QString StudioPlayerModel::movementHintFor(bool locked) {
    return locked ? QStringLiteral("Движение задаёт ритуал. Заверши его, чтобы менять настройку.")
                  : QStringLiteral("Спокойнее — реже ноты и ритм. Живее — больше нот и ритма.");
}

QString StudioPlayerModel::balanceHintFor(bool locked) {
    return locked ? QStringLiteral("Баланс задаёт ритуал. Заверши его, чтобы менять настройку.")
                  : QStringLiteral("Влево — больше шума, вправо — больше музыки.");
}

QString StudioPlayerModel::balanceTextFor(double balance) {
    return QString::number(wholePercent(balance)) + QLatin1Char('%');
}

QString StudioPlayerModel::hintFor(const std::optional<double>& remaining, bool pomodoro,
                                   bool breakTime, bool hotKeyRegistered) {
    // A countdown takes the line over from the key reminders. The test is for a value being
    // present, so zero seconds left still shows as a countdown.
    if (remaining) {
        // The cycle is tested before the break: a plain timer reads "Осталось" even if the break
        // flag is set, and within the cycle the flag chooses between "Перерыв" and "Фокус".
        const QString prefix = !pomodoro   ? QStringLiteral("Осталось · ")
                               : breakTime ? QStringLiteral("Перерыв · ")
                                           : QStringLiteral("Фокус · ");
        return prefix + Session::clock(*remaining);
    }
    // The space bar reminder is the fallback, so the global shortcut is advertised only when the
    // caller reports it as registered.
    return hotKeyRegistered ? QStringLiteral("CTRL+ALT+SUPER+ПРОБЕЛ — ПАУЗА В ЛЮБОМ ОКНЕ")
                            : QStringLiteral("ПРОБЕЛ — ИГРАТЬ / ПАУЗА");
}

StudioPlayerModel::StudioPlayerModel(Session& session, ViewState& viewState, QObject* parent)
    : QObject(parent), session_(session), viewState_(viewState) {
    // One list serves the whole player: any of these signals leads to a full pass of `publish`. A
    // getter that starts reading another session value needs that value's signal here, or the
    // display lags until some other change.
    for (const auto signal :
         {&Session::playingChanged, &Session::sceneChanged, &Session::adaptiveChanged,
          &Session::rhythmChanged, &Session::mixChanged, &Session::characterChanged,
          &Session::balanceChanged, &Session::timerChanged, &Session::volumeChanged,
          &Session::sessionChanged})
        connect(&session_, signal, this, &StudioPlayerModel::changed);
    // Start, step and end of a programme affect the title, the subtitle and the lock, which the
    // controller reports through its own signal.
    connect(&session_.programmes(), &ProgrammesController::programmeChanged, this,
            &StudioPlayerModel::changed);
}

bool StudioPlayerModel::playing() const {
    return session_.playing();
}

QString StudioPlayerModel::title() const {
    // `step` holds its own copy of the name, so it stays valid once the sample it was read from is
    // gone.
    std::optional<QString> step;
    if (const auto& ritual = session_.programmes().ritual()) step = ritual->sample().step.name;
    std::optional<SoundJourney> journey;
    // The journey is read even when a ritual was found; `titleFor` settles which of them counts.
    if (const auto& run = session_.programmes().journey()) journey = run->program;
    return titleFor(step, journey, session_.scene());
}

QString StudioPlayerModel::subtitle() const {
    std::optional<QString> name;
    // Uses the name of the ritual's definition, which stays the same as its steps go by, unlike
    // the step name in `title`.
    if (const auto& ritual = session_.programmes().ritual()) name = ritual->definition.name;
    std::optional<SoundJourney> journey;
    if (const auto& run = session_.programmes().journey()) journey = run->program;
    return subtitleFor(name, journey, session_.scene());
}

bool StudioPlayerModel::biorhythmPillShown() const {
    return session_.adaptive();
}

QString StudioPlayerModel::biorhythmPhase() const {
    // Computed whether or not the pill is shown, so the text is ready when adaptation is switched
    // on.
    return session_.rhythm().phase(session_.rhythmHour());
}

bool StudioPlayerModel::sleepPillShown() const {
    // Follows the selected scene alone; a running ritual or journey does not hide the pill.
    return session_.scene() == SoundScene::sleep;
}

bool StudioPlayerModel::locked() const {
    // A ritual alone locks the sliders; a journey leaves them usable.
    return session_.programmes().ritual().has_value();
}

double StudioPlayerModel::character() const {
    return session_.effectiveCharacter();
}

double StudioPlayerModel::balance() const {
    return session_.effectiveBalance();
}

QString StudioPlayerModel::movementSummary() const {
    return musicMovementSummary(session_.effectiveMix());
}

QString StudioPlayerModel::playSymbol() const {
    return PlayButton::symbol(playing());
}

QString StudioPlayerModel::playLabel() const {
    return PlayButton::title(playing());
}

bool StudioPlayerModel::timerActive() const {
    // Rests on the same optional as `hintLine`, so the timer button and the countdown text appear
    // and vanish together.
    return session_.remaining().has_value();
}

QString StudioPlayerModel::hintLine() const {
    const GlobalHotKey* key = session_.globalHotKey();
    // The pointer may be null, so it is tested first; no hot key object counts as not registered
    // and leads to the space bar reminder.
    return hintFor(session_.remaining(), session_.pomodoro(), session_.breakTime(),
                   key != nullptr && key->isRegistered());
}

double StudioPlayerModel::volume() const {
    return session_.volume();
}

void StudioPlayerModel::setVolume(double volume) {
    // There is no lock test here: the master volume stays adjustable during a ritual.
    session_.setVolume(volume);
}

void StudioPlayerModel::togglePlay() {
    session_.togglePlay();
}

void StudioPlayerModel::saveFavorite() {
    session_.saveFavorite();
}

void StudioPlayerModel::setMovement(double value) {
    // The lock is checked here as well as exposed to QML, so a step that arrives just after a
    // ritual starts, such as in the middle of a drag, changes nothing.
    if (locked()) return;
    session_.modes().setMovement(value);
}

void StudioPlayerModel::movementReleased() {
    // Separate from `setMovement`, which runs on each slider step and does not flush. The lock is
    // not tested, so steps taken before a ritual began are still flushed on release.
    session_.flushLayerEdits();
}

void StudioPlayerModel::setBalance(double value) {
    if (locked()) return;
    session_.setBalance(value);
}

void StudioPlayerModel::showBiorhythm() {
    viewState_.showRhythmPage(1);
}

void StudioPlayerModel::openSleepWindow() {
    viewState_.setSleepOpen(true);
}

void StudioPlayerModel::toggleTimer() {
    // Names this player's button as the origin, so the view state can tell which timer button was
    // pressed.
    viewState_.toggleTimerFrom(ViewState::StudioPlayerTimer);
}

void StudioPlayerModel::publish() {
    notifier_.update(this, &StudioPlayerModel::playingChanged, &StudioPlayerModel::playing);
    notifier_.update(this, &StudioPlayerModel::statusTextChanged, &StudioPlayerModel::statusText);
    notifier_.update(this, &StudioPlayerModel::titleChanged, &StudioPlayerModel::title);
    notifier_.update(this, &StudioPlayerModel::subtitleChanged, &StudioPlayerModel::subtitle);
    notifier_.update(this, &StudioPlayerModel::biorhythmPillShownChanged,
                     &StudioPlayerModel::biorhythmPillShown);
    notifier_.update(this, &StudioPlayerModel::biorhythmPhaseChanged,
                     &StudioPlayerModel::biorhythmPhase);
    notifier_.update(this, &StudioPlayerModel::sleepPillShownChanged,
                     &StudioPlayerModel::sleepPillShown);
    notifier_.update(this, &StudioPlayerModel::lockedChanged, &StudioPlayerModel::locked);
    notifier_.update(this, &StudioPlayerModel::characterChanged, &StudioPlayerModel::character);
    notifier_.update(this, &StudioPlayerModel::balanceChanged, &StudioPlayerModel::balance);
    notifier_.update(this, &StudioPlayerModel::movementSummaryChanged,
                     &StudioPlayerModel::movementSummary);
    notifier_.update(this, &StudioPlayerModel::movementValueTextChanged,
                     &StudioPlayerModel::movementValueText);
    notifier_.update(this, &StudioPlayerModel::movementHintChanged,
                     &StudioPlayerModel::movementHint);
    notifier_.update(this, &StudioPlayerModel::balanceTextChanged, &StudioPlayerModel::balanceText);
    notifier_.update(this, &StudioPlayerModel::balanceHintChanged, &StudioPlayerModel::balanceHint);
    notifier_.update(this, &StudioPlayerModel::playSymbolChanged, &StudioPlayerModel::playSymbol);
    notifier_.update(this, &StudioPlayerModel::playLabelChanged, &StudioPlayerModel::playLabel);
    notifier_.update(this, &StudioPlayerModel::timerActiveChanged, &StudioPlayerModel::timerActive);
    notifier_.update(this, &StudioPlayerModel::hintLineChanged, &StudioPlayerModel::hintLine);
    notifier_.update(this, &StudioPlayerModel::volumeChanged, &StudioPlayerModel::volume);
}

} // namespace selvo
