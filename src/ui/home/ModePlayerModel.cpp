/*
 * Presents the session as the texts, icon and values of the player bar, and passes presses and
 * volume moves back to it. The static functions hold the choices of wording and icon and depend on
 * their arguments alone, while the getters feed them live session state. Signals from the session,
 * its modes and its programmes all meet in changed, after which publish compares the properties
 * one by one. No playback state is kept here, so a command shows its effect once the session
 * signals it.
 */
#include "ui/home/ModePlayerModel.h"

#include "model/ModeCatalogue.h"
#include "session/ModesController.h"
#include "session/ProgrammesController.h"
#include "session/Session.h"
#include "ui/controls/PlayButton.h"

namespace selvo {

QString ModePlayerModel::titleFor(const std::optional<QString>& ritualStep,
                                  const QString& modeTitle) {
    // Only a missing step falls back to the mode title; a step whose name is empty still gives an
    // empty title.
    return ritualStep.value_or(modeTitle);
}

QString ModePlayerModel::subtitleFor(bool modeConfigured) {
    return modeConfigured ? QStringLiteral("Тюнинг режима")
                          : QStringLiteral("Свой микс · все настройки");
}

QString ModePlayerModel::artworkIconFor(bool modeConfigured, const QString& modeIcon) {
    return modeConfigured ? modeIcon : QStringLiteral("waveform");
}

QString ModePlayerModel::remainingTextFor(const std::optional<double>& remaining) {
    // Tests whether a time is present, not its value, so a timer at 0 seconds still shows a clock
    // text.
    return remaining ? Session::clock(*remaining) : QString();
}

QString ModePlayerModel::playSymbolFor(bool playing) {
    return PlayButton::symbol(playing);
}

QString ModePlayerModel::playLabelFor(bool playing) {
    return PlayButton::title(playing);
}

ModePlayerModel::ModePlayerModel(Session& session, QObject* parent)
    : QObject(parent), session_(session) {
    // The braced list compiles only while these signals share one pointer type; a signal with
    // other parameters needs a connect of its own.
    for (const auto signal :
         {&Session::timerChanged, &Session::playingChanged, &Session::volumeChanged})
        connect(&session_, signal, this, &ModePlayerModel::changed);
    connect(&session_.modes(), &ModesController::modeChanged, this, &ModePlayerModel::changed);
    connect(&session_.programmes(), &ProgrammesController::programmeChanged, this,
            &ModePlayerModel::changed);
}

QString ModePlayerModel::title() const {
    std::optional<QString> step;
    // The name is copied into step, so it does not depend on the sample's lifetime.
    if (const auto& ritual = session_.programmes().ritual()) step = ritual->sample().step.name;
    return titleFor(step, session_.modes().modeTitle());
}

QString ModePlayerModel::subtitle() const {
    return subtitleFor(session_.modes().modeConfigured());
}

QString ModePlayerModel::artworkIcon() const {
    // The selected mode's icon is looked up even while the mode is detached; artworkIconFor then
    // drops it for the waveform.
    return artworkIconFor(session_.modes().modeConfigured(),
                          modeData(session_.modes().selectedMode()).icon);
}

QString ModePlayerModel::remainingText() const {
    return remainingTextFor(session_.remaining());
}

bool ModePlayerModel::timerRunning() const {
    // Reads the same optional as remainingText, so the flag and the text agree on whether a timer
    // exists.
    return session_.remaining().has_value();
}

bool ModePlayerModel::playing() const {
    return session_.playing();
}

double ModePlayerModel::volume() const {
    return session_.volume();
}

void ModePlayerModel::setVolume(double volume) {
    session_.setVolume(volume);
}

void ModePlayerModel::togglePlay() {
    session_.togglePlay();
}

void ModePlayerModel::newComposition() {
    session_.modes().newModeComposition();
}

void ModePlayerModel::publish() {
    notifier_.update(this, &ModePlayerModel::titleChanged, &ModePlayerModel::title);
    notifier_.update(this, &ModePlayerModel::subtitleChanged, &ModePlayerModel::subtitle);
    notifier_.update(this, &ModePlayerModel::artworkIconChanged, &ModePlayerModel::artworkIcon);
    notifier_.update(this, &ModePlayerModel::remainingTextChanged, &ModePlayerModel::remainingText);
    notifier_.update(this, &ModePlayerModel::timerRunningChanged, &ModePlayerModel::timerRunning);
    notifier_.update(this, &ModePlayerModel::playingChanged, &ModePlayerModel::playing);
    // Symbol and label are derived from playing but are properties of their own, so each needs its
    // own update here.
    notifier_.update(this, &ModePlayerModel::playSymbolChanged, &ModePlayerModel::playSymbol);
    notifier_.update(this, &ModePlayerModel::playLabelChanged, &ModePlayerModel::playLabel);
    notifier_.update(this, &ModePlayerModel::volumeChanged, &ModePlayerModel::volume);
}

} // namespace selvo
