/*
 * Presents the state of a Session as ready-made texts and flags, and hands the user's actions back
 * to it. The values are computed on each read rather than stored; only the appearance key is
 * copied. Signals of the session and its programmes are funnelled into changed(), on which
 * notifier_ runs publish() to compare the values and announce those that moved. The static
 * functions build the texts from plain values, without a session.
 */
#include "ui/shell/MiniPlayerModel.h"

#include "adaptation/GlobalHotKey.h"
#include "model/MusicTheme.h"
#include "session/ProgrammesController.h"
#include "session/Session.h"
#include "ui/controls/PlayButton.h"

namespace selvo {

QString MiniPlayerModel::themeNameFor(double themeNumber) {
    return title(musicThemeOrKeys(themeNumber));
}

// No time left to show gives an empty text, while a remaining time of 0 still gives a line,
// because the test is for presence and not for the number.
QString MiniPlayerModel::timerLineFor(const std::optional<double>& remaining) {
    return remaining ? QStringLiteral("Осталось ") + Session::clock(*remaining) : QString();
}

QString MiniPlayerModel::ritualLineFor(const QString& stepName, double secondsLeft) {
    return stepName + QStringLiteral(" · ") + Session::clock(secondsLeft);
}

QString MiniPlayerModel::hotKeyHintText() {
    return QStringLiteral("Ctrl+Alt+Super+Пробел — играть / пауза");
}

QString MiniPlayerModel::playTitleFor(bool playing) {
    return PlayButton::title(playing);
}

MiniPlayerModel::MiniPlayerModel(Session& session, QObject* parent)
    : QObject(parent), session_(session) {
    // The key is copied once here, since the signal connected next tells only of later changes.
    refreshAppearance();
    connect(&session_, &Session::appearanceKeyChanged, this, &MiniPlayerModel::refreshAppearance);
    // These signals share one signature, so a single loop can forward them all. A new input of any
    // property has to be forwarded to changed() too, or its views keep the old value.
    for (const auto signal :
         {&Session::mixChanged, &Session::timerChanged, &Session::playingChanged,
          &Session::volumeChanged, &Session::sessionChanged})
        connect(&session_, signal, this, &MiniPlayerModel::changed);
    connect(&session_.programmes(), &ProgrammesController::programmeChanged, this,
            &MiniPlayerModel::changed);
}

QString MiniPlayerModel::themeName() const {
    return themeNameFor(session_.effectiveMix().theme);
}

bool MiniPlayerModel::playing() const {
    return session_.playing();
}

QString MiniPlayerModel::playSymbol() const {
    return PlayButton::symbol(playing());
}

double MiniPlayerModel::volume() const {
    return session_.volume();
}

// Nothing is kept here: volume() goes on reading the session, and views hear of a new value
// through its volumeChanged and publish().
void MiniPlayerModel::setVolume(double volume) {
    session_.setVolume(volume);
}

QString MiniPlayerModel::timerLine() const {
    return timerLineFor(session_.remaining());
}

QString MiniPlayerModel::ritualLine() const {
    const auto& ritual = session_.programmes().ritual();
    // Checked before the ritual is dereferenced; between rituals there is no step to name.
    if (!ritual) return QString();
    return ritualLineFor(ritual->sample().step.name, ritual->remaining());
}

bool MiniPlayerModel::timerLineShown() const {
    return session_.remaining().has_value();
}

bool MiniPlayerModel::ritualLineShown() const {
    return session_.programmes().ritual().has_value();
}

// A missing hot key and one that is not registered both hide the hint, so it never advertises keys
// that would do nothing.
bool MiniPlayerModel::hotKeyHintVisible() const {
    const GlobalHotKey* key = session_.globalHotKey();
    return key != nullptr && key->isRegistered();
}

void MiniPlayerModel::togglePlay() {
    session_.togglePlay();
}

void MiniPlayerModel::refreshAppearance() {
    appearance_.setKey(session_.appearanceKey());
}

// Each property with a NOTIFY signal needs its line here, as nothing else in the class emits these
// signals. Pausing, for instance, moves playing, and with it the title and the symbol derived from
// it, so three signals can follow from one change.
void MiniPlayerModel::publish() {
    notifier_.update(this, &MiniPlayerModel::themeNameChanged, &MiniPlayerModel::themeName);
    notifier_.update(this, &MiniPlayerModel::playingChanged, &MiniPlayerModel::playing);
    notifier_.update(this, &MiniPlayerModel::playTitleChanged, &MiniPlayerModel::playTitle);
    notifier_.update(this, &MiniPlayerModel::playSymbolChanged, &MiniPlayerModel::playSymbol);
    notifier_.update(this, &MiniPlayerModel::volumeChanged, &MiniPlayerModel::volume);
    notifier_.update(this, &MiniPlayerModel::timerLineChanged, &MiniPlayerModel::timerLine);
    notifier_.update(this, &MiniPlayerModel::ritualLineChanged, &MiniPlayerModel::ritualLine);
    notifier_.update(this, &MiniPlayerModel::timerLineShownChanged,
                     &MiniPlayerModel::timerLineShown);
    notifier_.update(this, &MiniPlayerModel::ritualLineShownChanged,
                     &MiniPlayerModel::ritualLineShown);
    notifier_.update(this, &MiniPlayerModel::hotKeyHintVisibleChanged,
                     &MiniPlayerModel::hotKeyHintVisible);
}

} // namespace selvo
