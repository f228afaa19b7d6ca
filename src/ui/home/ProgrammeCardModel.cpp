/*
 * Builds the running programme's card from the programmes controller, with a ritual taking
 * precedence over a journey. Each text or progress getter makes a fresh card and picks one field
 * from it, so nothing can go stale between signals. When programmeChanged arrives, changed leads
 * to publish, which compares the fields separately. Progress is in seconds and is bounded before
 * it reaches the view.
 */
#include "ui/home/ProgrammeCardModel.h"

#include "session/ProgrammesController.h"
#include "session/Session.h"

#include <algorithm>
#include <cmath>

namespace selvo {

ProgrammeCardModel::Card ProgrammeCardModel::ritualCard(const RitualRun& run) {
    const RitualSample sample = run.sample();
    const double length = sample.step.minutes * 60.0;
    // NaN has to be replaced first, because std::max(NaN, 0.0) returns NaN and std::min would pass
    // it on.
    const double inStep = std::isnan(sample.stepElapsed) ? 0.0 : sample.stepElapsed;
    // The clock counts the whole ritual while the progress covers the current step. In a 5 minute
    // step the length is 300, so 320 elapsed seconds show as 300 and -2 as 0.
    return {run.definition.name, Session::clock(run.remaining()), sample.step.name,
            std::min(std::max(inStep, 0.0), length), length};
}

ProgrammeCardModel::Card ProgrammeCardModel::journeyCard(const JourneyRun& run) {
    // A negative duration becomes 0, which keeps the upper bound from falling below the lower one:
    // progress is then 0 of 0.
    const double total = std::max(run.duration, 0.0);
    const double played = std::isnan(run.elapsed) ? 0.0 : run.elapsed;
    return {selvo::title(run.program), Session::clock(run.remaining()), run.phaseWord(),
            std::min(std::max(played, 0.0), total), total};
}

ProgrammeCardModel::ProgrammeCardModel(ProgrammesController& programmes, QObject* parent)
    : QObject(parent), programmes_(programmes) {
    connect(&programmes_, &ProgrammesController::programmeChanged, this,
            &ProgrammeCardModel::changed);
}

bool ProgrammeCardModel::shown() const {
    return programmes_.programmeRunning();
}

bool ProgrammeCardModel::ritual() const {
    return programmes_.ritual().has_value();
}

ProgrammeCardModel::Card ProgrammeCardModel::card() const {
    if (const auto& run = programmes_.ritual()) return ritualCard(*run);
    if (const auto& run = programmes_.journey()) return journeyCard(*run);
    // With no programme running the texts are empty and both numbers 0.
    return {};
}

QString ProgrammeCardModel::progressLabel() const {
    // Anything but a ritual gets the journey wording, including the idle state, when shown is
    // false.
    return ritual() ? QStringLiteral("Текущий этап ритуала") : QStringLiteral("Прогресс программы");
}

QString ProgrammeCardModel::endTitle() const {
    return ritual() ? QStringLiteral("Завершить ритуал") : QStringLiteral("Завершить программу");
}

void ProgrammeCardModel::end() {
    // Tests in the same order as card(), so the button ends the programme the card displays. With
    // neither running, a press does nothing.
    if (programmes_.ritual())
        programmes_.endRitual(true);
    else if (programmes_.journey())
        programmes_.endJourney(true);
}

void ProgrammeCardModel::publish() {
    notifier_.update(this, &ProgrammeCardModel::shownChanged, &ProgrammeCardModel::shown);
    notifier_.update(this, &ProgrammeCardModel::ritualChanged, &ProgrammeCardModel::ritual);
    notifier_.update(this, &ProgrammeCardModel::titleChanged, &ProgrammeCardModel::title);
    notifier_.update(this, &ProgrammeCardModel::remainingTextChanged,
                     &ProgrammeCardModel::remainingText);
    notifier_.update(this, &ProgrammeCardModel::detailChanged, &ProgrammeCardModel::detail);
    notifier_.update(this, &ProgrammeCardModel::progressChanged, &ProgrammeCardModel::progress);
    notifier_.update(this, &ProgrammeCardModel::progressTotalChanged,
                     &ProgrammeCardModel::progressTotal);
    notifier_.update(this, &ProgrammeCardModel::progressLabelChanged,
                     &ProgrammeCardModel::progressLabel);
    notifier_.update(this, &ProgrammeCardModel::endTitleChanged, &ProgrammeCardModel::endTitle);
}

} // namespace selvo
