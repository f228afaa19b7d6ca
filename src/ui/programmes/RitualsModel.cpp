/*
 * Serves the rituals sheet along two paths. One fills the working copy in editor_ from the
 * library, the stored rituals or the present sound, and hands it over whole to be saved or
 * started. The other shows and steers the running ritual, which is read from the programmes
 * controller at each call, so edits to the copy do not pass through it. The signals of the editor,
 * the controller and the session are relayed to refresh each part.
 */
#include "ui/programmes/RitualsModel.h"

#include "model/MusicTheme.h"
#include "session/ProgrammesController.h"
#include "session/Session.h"
#include "sleep/SleepNight.h"

#include <QVariantMap>
#include <algorithm>

namespace selvo {

namespace {

// The row shared by both ritual lists. The id has no braces, the same form as the editor's idText,
// so the two can be compared as strings.
QVariantMap entry(const RitualDefinition& d) {
    return {{QStringLiteral("id"), d.id.toString(QUuid::WithoutBraces)},
            {QStringLiteral("name"), d.name},
            {QStringLiteral("detail"), RitualsModel::libraryDetail(d)}};
}

} // namespace

QString RitualsModel::durationLabel(double seconds) {
    return SleepNight::durationLabel(seconds);
}

QString RitualsModel::libraryDetail(const RitualDefinition& d) {
    // "этапа" for every count, one step included.
    return QStringLiteral("%1 · %2 этапа")
        .arg(durationLabel(d.totalDuration()))
        .arg(d.steps.size());
}

QString RitualsModel::summaryFor(const RitualDefinition& d) {
    // The transition time is fixed text, whatever the steps' real glides.
    return QStringLiteral("%1 этапа · %2 · переходы по 12 секунд")
        .arg(d.steps.size())
        .arg(durationLabel(d.totalDuration()));
}

// valid() alone decides whether there is a problem; the checks after it only look for the reason.
// The first match wins, so a ritual with a bad name and 13 hours of steps reports the name. The
// last text catches whatever the others do not explain, such as a wrong number of steps.
QString RitualsModel::problemFor(const RitualDefinition& d) {
    if (d.valid()) return QString();
    if (!isValidRitualName(d.name)) return QStringLiteral("Назови ритуал: до 80 символов.");
    for (const RitualStep& step : d.steps)
        if (!isValidRitualName(step.name))
            return QStringLiteral("Назови каждый этап: до 80 символов.");
    if (d.totalDuration() > RitualDefinition::maxTotalDuration)
        return QStringLiteral("Все этапы вместе — не дольше 12 часов.");
    return QStringLiteral("Проверь этапы ритуала: 1–12 этапов, до 12 часов всего.");
}

// The sample's index counts from 0, so the first of three steps reads "Этап 1 из 3". The name goes
// in last because each arg call also searches text inserted before it; a "%2" typed in a name
// therefore stays as typed.
QString RitualsModel::runStepFor(const RitualRun& run) {
    const RitualSample sample = run.sample();
    return QStringLiteral("Этап %1 из %2 · %3")
        .arg(sample.index + 1)
        .arg(run.definition.steps.size())
        .arg(sample.step.name);
}

double RitualsModel::runProgressFor(const RitualRun& run) {
    const double total = run.definition.totalDuration();
    // Written as a negation so that NaN is caught along with zero and negative totals, before the
    // division.
    if (!(total > 0.0)) return 0.0;
    // Played time past the total still shows a full bar; 900 of 3600 gives 0.25.
    return std::min(run.playedTime() / total, 1.0);
}

// A snapshot of what the session plays now, as a step. The id is new on each call, so adding the
// same sound twice gives two distinct steps.
RitualStep RitualsModel::currentStep(const Session& session) {
    RitualStep step;
    step.id = QUuid::createUuid();
    step.name = QStringLiteral("Мой этап");
    step.minutes = 20;
    // The scene's name doubles as the intent when it matches one; any other scene falls back to
    // focus.
    step.intent = ritualIntentFromRawValue(session.sceneName()).value_or(RitualIntent::focus);
    step.mix = session.effectiveMix();
    step.character = session.effectiveCharacter();
    step.balance = session.effectiveBalance();
    return step;
}

RitualsModel::RitualsModel(ProgrammesController& programmes, Session& session, QObject* parent)
    : QObject(parent), programmes_(programmes), session_(session) {
    // Built once, in library order, which is the order loadBuiltIn counts in.
    for (const RitualDefinition& d : RitualDefinition::library())
        builtIns_.append(entry(d));
    connect(&editor_, &RitualEditorState::edited, this, &RitualsModel::editorChanged);
    connect(&programmes_, &ProgrammesController::customRitualsChanged, this,
            &RitualsModel::customsChanged);
    connect(&programmes_, &ProgrammesController::programmeChanged, this, &RitualsModel::runChanged);
    connect(&session_, &Session::playingChanged, this, &RitualsModel::runChanged);
    // Each opening starts afresh.
    connect(&programmes_, &ProgrammesController::ritualsRequestedChanged, this, [this] {
        // The signal comes for closing as well. Only an opening resets, and it drops whatever was
        // left unsaved in the copy.
        if (programmes_.ritualsRequested()) editor_.reset();
    });
}

// Made anew at each read, in the controller's order, so a row's place is the index loadCustom
// expects.
QVariantList RitualsModel::customs() const {
    QVariantList out;
    for (const RitualDefinition& d : programmes_.customRituals())
        out.append(entry(d));
    return out;
}

// The order is that of allRitualIntents, so a title's place is the number the editor's intent role
// gives and setStepIntent takes.
QStringList RitualsModel::intentTitles() const {
    QStringList out;
    for (const RitualIntent intent : allRitualIntents)
        out << rawValue(intent);
    return out;
}

// The editor's theme role and setStepTheme use raw theme numbers. A picker that works by place in
// this list relies on allMusicThemes being in raw number order.
QStringList RitualsModel::themeTitles() const {
    QStringList out;
    for (const MusicTheme theme : allMusicThemes)
        out << title(theme);
    return out;
}

bool RitualsModel::running() const {
    return programmes_.ritualRunning();
}

QString RitualsModel::runName() const {
    const auto& run = programmes_.ritual();
    return run ? run->definition.name : QString();
}

QString RitualsModel::runRemaining() const {
    const auto& run = programmes_.ritual();
    return run ? Session::clock(run->remaining()) : QString();
}

QString RitualsModel::runStep() const {
    const auto& run = programmes_.ritual();
    return run ? runStepFor(*run) : QString();
}

double RitualsModel::runProgress() const {
    const auto& run = programmes_.ritual();
    return run ? runProgressFor(*run) : 0.0;
}

QString RitualsModel::pauseTitle() const {
    return session_.playing() ? QStringLiteral("Пауза") : QStringLiteral("Продолжить");
}

void RitualsModel::loadBuiltIn(int index) {
    // The local vector keeps the chosen definition alive until load has copied it.
    const std::vector<RitualDefinition> library = RitualDefinition::library();
    if (index < 0 || index >= static_cast<int>(library.size())) return;
    editor_.load(library[static_cast<std::size_t>(index)]);
}

void RitualsModel::loadCustom(int index) {
    const auto& customs = programmes_.customRituals();
    if (index < 0 || index >= static_cast<int>(customs.size())) return;
    editor_.load(customs[static_cast<std::size_t>(index)]);
}

// Replaces the working copy with one step of the present sound, under a new id; nothing is stored
// until save.
void RitualsModel::newRitual() {
    editor_.load(RitualDefinition{
        QUuid::createUuid(), QStringLiteral("Мой ритуал"), {currentStep(session_)}});
}

void RitualsModel::addCurrent() {
    // With twelve steps already held, append drops the new one and emits nothing.
    editor_.append(currentStep(session_));
}

void RitualsModel::save() {
    // Adopting the returned id makes the next save name the same ritual. Without one the copy
    // stays untouched, so the edits remain open in the sheet.
    if (const auto id = programmes_.saveRitual(editor_.definition())) editor_.setId(*id);
}

void RitualsModel::start() {
    // Taken once, so the definition that passes the check is exactly the one started.
    const RitualDefinition definition = editor_.definition();
    // The button is disabled then; the session would only report the invalid ritual.
    if (!definition.valid()) return;
    programmes_.startRitual(definition);
}

void RitualsModel::togglePlay() {
    session_.togglePlay();
}

// Only sends the command; the step line and progress are read again when programmeChanged arrives
// as runChanged.
void RitualsModel::skipStep() {
    programmes_.skipRitualStep();
}

void RitualsModel::endRitual() {
    programmes_.endRitual(true);
}

} // namespace selvo
