/*
 * Turns user commands into calls on the session. Play and rituals go straight through, while a mix
 * file reaches the session's import by one of two gates: a strict one by extension in openUrl and
 * a looser one for a file picked in the dialog. The object holds only references, so the session
 * and the dialogs must outlive it.
 */
#include "ui/shell/AppCommands.h"

#include "session/ProgrammesController.h"
#include "session/Session.h"
#include "ui/controls/PlayButton.h"
#include "ui/shell/FileDialogs.h"

#include <QFileInfo>

namespace selvo {

bool AppCommands::isMixFile(const QUrl& url) {
    if (!url.isLocalFile()) return false;
    // The last extension only: "mix.selvo.txt" is a text file.
    const QString extension = QFileInfo(url.toLocalFile()).suffix().toLower();
    return extension == QLatin1String("selvo") || extension == QLatin1String("selvotrack") ||
           extension == QLatin1String("json");
}

AppCommands::AppCommands(Session& session, FileDialogs& dialogs, QObject* parent)
    : QObject(parent), session_(session), dialogs_(dialogs) {
    // The title is computed on each read and never stored, so forwarding this signal is what makes
    // QML read it again.
    connect(&session_, &Session::playingChanged, this, &AppCommands::playTitleChanged);
}

QString AppCommands::playTitle() const {
    return PlayButton::title(session_.playing());
}

void AppCommands::togglePlay() {
    session_.togglePlay();
}

void AppCommands::openRituals() {
    session_.programmes().setRitualsRequested(true);
}

void AppCommands::chooseMix() {
    // The callback runs later and captures this object, which must still exist when the user picks
    // a file.
    dialogs_.open(mixImportRequest(),
                  [this](const QString& path) { importChosen(QUrl::fromLocalFile(path)); });
}

bool AppCommands::openUrl(const QUrl& url) {
    if (!isMixFile(url)) return false;
    session_.importRecipe(url);
    return true;
}

bool AppCommands::importChosen(const QUrl& url) {
    if (!url.isLocalFile()) return false;
    session_.importRecipe(url);
    return true;
}

} // namespace selvo
