/*
 * Holds what the main window is showing as plain values behind property setters. Each setter drops
 * a write that changes nothing, stores the new value and only then emits its signal, so bindings
 * read the new state. The toggle and page helpers go through these setters instead of emitting
 * themselves.
 */
#include "ui/shell/ViewState.h"

namespace selvo {

ViewState::ViewState(QObject* parent) : QObject(parent) {}

void ViewState::setSection(const QString& section) {
    if (section == section_) return;
    section_ = section;
    emit sectionChanged();
}

void ViewState::setTimerOpen(bool open) {
    if (open == timerOpen_) return;
    timerOpen_ = open;
    emit timerOpenChanged();
}

void ViewState::toggleTimerFrom(int anchor) {
    if (timerOpen_) {
        setTimerOpen(false);
        return;
    }
    // The anchor must be stored before opening, because timerAnchor has no signal of its own and
    // is announced by timerOpenChanged. Any number but StudioPlayerTimer falls back to
    // ModePlayerTimer, so 7 is stored as 0.
    timerAnchor_ = anchor == StudioPlayerTimer ? StudioPlayerTimer : ModePlayerTimer;
    setTimerOpen(true);
}

void ViewState::setSleepOpen(bool open) {
    if (open == sleepOpen_) return;
    sleepOpen_ = open;
    emit sleepOpenChanged();
}

void ViewState::setRhythmPage(int page) {
    if (page == rhythmPage_) return;
    rhythmPage_ = page;
    emit rhythmPageChanged();
}

void ViewState::setExpandedLayer(std::optional<SoundLayer> layer) {
    if (layer == expandedLayer_) return;
    expandedLayer_ = layer;
    emit expandedLayerChanged();
}

int ViewState::expandedLayerIndex() const {
    return expandedLayer_ ? static_cast<int>(*expandedLayer_) : -1;
}

void ViewState::setExpandedLayerIndex(int index) {
    // The range is checked before the cast to an unsigned index, where -1 would become a huge
    // number.
    if (index < 0 || index >= static_cast<int>(allSoundLayers.size()))
        setExpandedLayer(std::nullopt);
    else
        setExpandedLayer(allSoundLayers[static_cast<std::size_t>(index)]);
}

void ViewState::showRhythmPage(int page) {
    setSection(rhythmSection());
    setRhythmPage(page);
}

} // namespace selvo
