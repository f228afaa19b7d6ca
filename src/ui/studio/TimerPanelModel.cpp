/*
 * Passes the panel's choices on to the session and then shuts the popover through the view state.
 * Neither object is owned, so both must outlive this model.
 */
#include "ui/studio/TimerPanelModel.h"

#include "session/Session.h"
#include "ui/shell/ViewState.h"

namespace selvo {

TimerPanelModel::TimerPanelModel(Session& session, ViewState& viewState, QObject* parent)
    : QObject(parent), session_(session), viewState_(viewState) {
    connect(&session_, &Session::pomodoroChanged, this, &TimerPanelModel::pomodoroChanged);
}

QStringList TimerPanelModel::presetTitles() const {
    QStringList out;
    for (const int minutes : presetMinutes)
        out << QString::number(minutes) + QStringLiteral(" мин");
    return out;
}

bool TimerPanelModel::pomodoro() const {
    return session_.pomodoro();
}

void TimerPanelModel::choosePreset(int index) {
    // The range is checked while the index is still signed, so -1 can't turn into a huge unsigned
    // one. A refused index leaves the popover open.
    if (index < 0 || index >= static_cast<int>(presetMinutes.size())) return;
    session_.setTimer(presetMinutes[static_cast<std::size_t>(index)]);
    close();
}

void TimerPanelModel::clearTimer() {
    session_.setTimer(0);
    close();
}

void TimerPanelModel::startPomodoro() {
    session_.startPomodoro();
    close();
}

void TimerPanelModel::endPomodoro() {
    session_.cancelPomodoro();
    close();
}

// Doesn't call close(), unlike the choices above, so the popover stays up while playback is paused
// and resumed.
void TimerPanelModel::togglePlay() {
    session_.togglePlay();
}

void TimerPanelModel::close() {
    viewState_.setTimerOpen(false);
}

} // namespace selvo
