/*
 * Combines view flags kept here with state read live from the session, and tells QML about them
 * through three grouped signals. Flag changes emit flagsChanged, which also triggers
 * minimumSizeChanged; session and programme changes are relayed as sessionStateChanged. The
 * appearance is the exception: its key is copied into its own model whenever the session's key
 * changes. Closing the rituals sheet or the alert writes to the session side, and the new state
 * comes back through the relayed signals.
 */
#include "ui/shell/ContentModel.h"

#include "session/ProgrammesController.h"
#include "session/Session.h"

namespace selvo {

bool ContentModel::drumsAudibleAt(double drumsLevel) {
    return drumsLevel > 0.0001;
}

ContentModel::ContentModel(Session& session, QObject* parent) : QObject(parent), session_(session) {
    // Read once by hand, since the signal connected below reports only later changes.
    refreshAppearance();
    // minimumWidth depends on whether the drawer is open, so a flag change can move it too.
    connect(this, &ContentModel::flagsChanged, this, &ContentModel::minimumSizeChanged);
    connect(&session_, &Session::appearanceKeyChanged, this, &ContentModel::refreshAppearance);
    for (const auto signal :
         {&Session::errorChanged, &Session::mixChanged, &Session::sessionChanged})
        connect(&session_, signal, this, &ContentModel::sessionStateChanged);
    connect(&session_.programmes(), &ProgrammesController::programmeChanged, this,
            &ContentModel::sessionStateChanged);
    connect(&session_.programmes(), &ProgrammesController::ritualsRequestedChanged, this,
            &ContentModel::sessionStateChanged);
}

bool ContentModel::basicLocked() const {
    return session_.programmes().programmeRunning();
}

bool ContentModel::ritualsOpen() const {
    return session_.programmes().ritualsRequested();
}

bool ContentModel::errorPresented() const {
    return session_.error().has_value();
}

QString ContentModel::errorMessage() const {
    return session_.errorText();
}

bool ContentModel::drumsAudible() const {
    return drumsAudibleAt(session_.effectiveMix().drums);
}

void ContentModel::setWindowSizes(const WindowSizes& sizes) {
    if (sizes == sizes_) return;
    sizes_ = sizes;
    emit minimumSizeChanged();
}

void ContentModel::openTuning() {
    setTuning(true, true);
}

void ContentModel::closeTuning() {
    setTuning(false, true);
}

void ContentModel::dismissTuning() {
    setTuning(false, false);
}

void ContentModel::setTuning(bool open, bool animated) {
    // Returning before tuningAnimated_ is written keeps the style of the last real change:
    // dismissing a drawer that closeTuning already closed leaves it animated.
    if (open == tuningOpen_) return;
    tuningOpen_ = open;
    tuningAnimated_ = animated;
    emit flagsChanged();
}

void ContentModel::openAllSettings() {
    // Worked out before the fields are overwritten. With the drawer open and the studio closed,
    // both flags flip under a single signal, so QML is not notified of a state with neither open.
    const bool changed = tuningOpen_ || !studioOpen_;
    // An open drawer vanishes at once here, as the studio takes its place.
    tuningAnimated_ = !tuningOpen_;
    tuningOpen_ = false;
    studioOpen_ = true;
    if (changed) emit flagsChanged();
}

void ContentModel::closeStudio() {
    setFlag(studioOpen_, false);
}

void ContentModel::openStation(int tab) {
    // Any number other than 1 falls back to tab 0, so stationTab_ holds only 0 or 1.
    const int clean = tab == 1 ? 1 : 0;
    // Asking for the other tab while the sheet is open counts as a change; asking for the same tab
    // again stays silent.
    const bool changed = stationTab_ != clean || !stationOpen_;
    stationTab_ = clean;
    stationOpen_ = true;
    if (changed) emit flagsChanged();
}

void ContentModel::closeStation() {
    setFlag(stationOpen_, false);
}

void ContentModel::openDrums() {
    setFlag(drumsOpen_, true);
}

void ContentModel::closeDrums() {
    setFlag(drumsOpen_, false);
}

void ContentModel::closeRituals() {
    session_.programmes().setRitualsRequested(false);
}

void ContentModel::dismissError() {
    session_.setError(std::nullopt);
}

void ContentModel::setFlag(bool& flag, bool value) {
    if (flag == value) return;
    flag = value;
    emit flagsChanged();
}

void ContentModel::refreshAppearance() {
    appearance_.setKey(session_.appearanceKey());
}

} // namespace selvo
