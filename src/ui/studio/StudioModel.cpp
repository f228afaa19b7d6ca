/*
 * Builds the texts, numbers and flags of the studio's frame from the session and the view state,
 * reading them afresh on request; the scene list alone is built once. Session and programme
 * signals are funnelled into `changed`, which runs `publish` to find the properties that differ.
 * Tab changes take a shorter path, from the view state straight to `sectionChanged`. Commands go
 * to the modes and programmes controllers or to the view state.
 */
#include "ui/studio/StudioModel.h"

#include "session/ModesController.h"
#include "session/ProgrammesController.h"
#include "session/Session.h"

#include <QColor>
#include <QVariantMap>
#include <algorithm>
#include <cmath>

namespace selvo {

namespace {

QString sceneSymbol(SoundScene scene) {
    switch (scene) {
    case SoundScene::focus:
        return QStringLiteral("scope");
    case SoundScene::relax:
        return QStringLiteral("wind");
    case SoundScene::sleep:
        return QStringLiteral("moon.stars");
    case SoundScene::flow:
        return QStringLiteral("water.waves");
    }
    // The switch has no default label, so a compiler can warn when a new scene lacks a symbol;
    // this return covers a value outside the enumerators.
    return QString();
}

QString joined(std::initializer_list<QString> parts) {
    return QStringList(parts).join(QStringLiteral(" · "));
}

} // namespace

const QStringList& StudioModel::tabTitles() {
    // These titles double as section keys: `tabIndex` compares them with the view state's section,
    // so a changed spelling must match there too.
    static const QStringList titles{QStringLiteral("Музыка"), QStringLiteral("Слои"),
                                    QStringLiteral("Ритмы"), QStringLiteral("Данные"),
                                    QStringLiteral("Моё")};
    return titles;
}

int StudioModel::tabIndex(const QString& section) {
    // The match is exact and case-sensitive; `indexOf` gives -1 when nothing matches.
    return static_cast<int>(tabTitles().indexOf(section));
}

QString StudioModel::tabContent(const QString& section) {
    // The first four by name; anything else shows the favourites.
    const int index = tabIndex(section);
    // The fallback takes the last title, so "Моё" has to stay at the end of the list.
    return index >= 0 ? tabTitles().at(index) : tabTitles().constLast();
}

double StudioModel::orbHeight(double available) {
    // Both `std::min` and `std::max` would pass a NaN first argument through, so it is caught
    // before them.
    if (std::isnan(available)) return 84.0;
    // For example, 700 gives 178; 500 gives -22, raised to 84; 900 gives 378, cut to 260.
    return std::max(std::min(available - 522.0, 260.0), 84.0);
}

// The test is written as a negated "fits" because comparisons with NaN are false, which makes such
// a size stack. Exactly 330 by 300 still fits side by side.
bool StudioModel::stacked(double playerWidth, double rowHeight) {
    // A size that is not a number is no room at all.
    return !(playerWidth >= playerMinimumWidth && rowHeight >= mainRowMinimumHeight);
}

QString StudioModel::ritualStatusFor(const RitualRun& run) {
    return joined({run.definition.name, run.sample().step.name, Session::clock(run.remaining())});
}

QString StudioModel::journeyStatusFor(const JourneyRun& run) {
    return joined({title(run.program), run.phaseWord(), Session::clock(run.remaining())});
}

QString StudioModel::cycleLabelFor(bool pomodoro, bool breakTime) {
    // Outside the cycle the break flag has no effect, whatever its value.
    if (!pomodoro) return QString();
    return breakTime ? QStringLiteral("ПЕРЕРЫВ") : QStringLiteral("ФОКУС-СЕССИЯ");
}

QString StudioModel::biorhythmNoteFor(bool adaptive) {
    return adaptive ? QStringLiteral("Звук следует расписанию")
                    : QStringLiteral("Адаптация выключена");
}

StudioModel::StudioModel(Session& session, ViewState& viewState, QObject* parent)
    : QObject(parent), session_(session), viewState_(viewState) {
    // The rows follow `allSoundScenes`, the array `selectScene` indexes, so a row number from the
    // list leads back to the same scene. The property is CONSTANT: rows changed after construction
    // would go unnoticed by QML.
    for (const SoundScene scene : allSoundScenes) {
        const SceneColor c = sceneColor(scene);
        scenes_.append(
            QVariantMap{{QStringLiteral("name"), rawValue(scene)},
                        {QStringLiteral("symbol"), sceneSymbol(scene)},
                        {QStringLiteral("colour"), QColor::fromRgbF(c.red, c.green, c.blue)}});
    }
    // The clock texts follow the session's minute refresh and its ticks.
    for (const auto signal :
         {&Session::sceneChanged, &Session::adaptiveChanged, &Session::cyclesChanged,
          &Session::rhythmChanged, &Session::timerChanged, &Session::sessionChanged})
        connect(&session_, signal, this, &StudioModel::changed);
    // Rituals and journeys live in a separate controller, so their status texts need this
    // connection besides the session's own signals.
    connect(&session_.programmes(), &ProgrammesController::programmeChanged, this,
            &StudioModel::changed);
    // Bypasses `changed`: `selectedTab` and `shownTab` both read the section and share this one
    // signal.
    connect(&viewState_, &ViewState::sectionChanged, this, &StudioModel::sectionChanged);
}

int StudioModel::selectedScene() const {
    // The enumerator's number serves as the row, so the enum values must equal the positions in
    // `allSoundScenes`.
    return static_cast<int>(session_.scene());
}

QString StudioModel::biorhythmPhase() const {
    return session_.rhythm().phase(session_.rhythmHour());
}

QString StudioModel::biorhythmNote() const {
    return biorhythmNoteFor(session_.adaptive());
}

double StudioModel::rhythmHour() const {
    return session_.rhythmHour();
}

bool StudioModel::cycles() const {
    return session_.cycles();
}

QString StudioModel::dayLine() const {
    return joined({session_.phaseName(), session_.clockTime()});
}

QString StudioModel::ritualStatus() const {
    const auto& run = session_.programmes().ritual();
    return run ? ritualStatusFor(*run) : QString();
}

QString StudioModel::journeyStatus() const {
    const auto& run = session_.programmes().journey();
    return run ? journeyStatusFor(*run) : QString();
}

QString StudioModel::cycleLabel() const {
    return cycleLabelFor(session_.pomodoro(), session_.breakTime());
}

void StudioModel::selectScene(int index) {
    // The range is tested while the index is still signed; after the cast below, -1 would become a
    // huge number.
    if (index < 0 || index >= static_cast<int>(allSoundScenes.size())) return;
    session_.modes().select(allSoundScenes[static_cast<std::size_t>(index)]);
}

void StudioModel::openRituals() {
    session_.programmes().setRitualsRequested(true);
}

void StudioModel::openSleepCalendar() {
    viewState_.setSleepOpen(true);
}

void StudioModel::showBiorhythm() {
    // Rhythm pages go by number: 0 the presets, 1 the biorhythm, 2 the journeys.
    viewState_.showRhythmPage(1);
}

void StudioModel::showJourneys() {
    viewState_.showRhythmPage(2);
}

void StudioModel::chooseTab(const QString& title) {
    viewState_.setSection(title);
    // The page is reset even if the rhythm tab is already open, so a page left by `showBiorhythm`
    // or `showJourneys` does not persist after a click on the tab.
    if (title == ViewState::rhythmSection()) viewState_.setRhythmPage(0);
}

// Pairs a signal with its getter for the properties fed by `changed`. A new property of that kind
// needs a line here, or its bindings stay at the old value. The tab properties are absent because
// `sectionChanged` serves them.
void StudioModel::publish() {
    notifier_.update(this, &StudioModel::selectedSceneChanged, &StudioModel::selectedScene);
    notifier_.update(this, &StudioModel::biorhythmPhaseChanged, &StudioModel::biorhythmPhase);
    notifier_.update(this, &StudioModel::biorhythmNoteChanged, &StudioModel::biorhythmNote);
    notifier_.update(this, &StudioModel::rhythmHourChanged, &StudioModel::rhythmHour);
    notifier_.update(this, &StudioModel::cyclesChanged, &StudioModel::cycles);
    notifier_.update(this, &StudioModel::dayLineChanged, &StudioModel::dayLine);
    notifier_.update(this, &StudioModel::ritualStatusChanged, &StudioModel::ritualStatus);
    notifier_.update(this, &StudioModel::journeyStatusChanged, &StudioModel::journeyStatus);
    notifier_.update(this, &StudioModel::cycleLabelChanged, &StudioModel::cycleLabel);
}

} // namespace selvo
