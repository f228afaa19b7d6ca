#pragma once
// The application's commands (play / pause, rituals, mix import, quit) and the documents the
// system asks it to open. The window's shortcuts and menu, the tray and the command line all come
// here.
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace selvo {

class FileDialogs;
class Session;

class AppCommands : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(QString playTitle READ playTitle NOTIFY playTitleChanged)

  public:
    // A local file whose extension, lower-cased, is selvo, selvotrack or json.
    static bool isMixFile(const QUrl& url);

    AppCommands(Session& session, FileDialogs& dialogs, QObject* parent = nullptr);

    // "Пауза" while playing, "Играть" otherwise.
    QString playTitle() const;

    // Decides from `playing` at the moment it runs, not from the title shown.
    Q_INVOKABLE void togglePlay();
    Q_INVOKABLE void openRituals();
    // The open dialog of mix files; the file chosen goes to `importChosen`.
    Q_INVOKABLE void chooseMix();
    // Imports a mix file; anything that is not one is ignored. True when it went to the import.
    Q_INVOKABLE bool openUrl(const QUrl& url);
    // The file chosen in the open dialog: the listener picked it as a mix, so any local file
    // goes to the import, which explains what it cannot read. True when it went there.
    Q_INVOKABLE bool importChosen(const QUrl& url);
    // Ctrl+Q: the application decides how it ends.
    Q_INVOKABLE void quit() { emit quitRequested(); }

  signals:
    void playTitleChanged();
    void quitRequested();

  private:
    Session& session_;
    FileDialogs& dialogs_;
};

} // namespace selvo
