#pragma once
// The application's open and save dialogs. View-models ask through this and get the chosen
// path back; the views hold no dialog of their own. The desktop's dialogs live in
// DesktopFileDialogs; tests hand in a fake that chooses for the user.
//
//     dialogs.save({QStringLiteral("Экспорт микса «Selvo»"), {mixFiles()}, {}, name},
//                  [this](const QString& path) { write(path); });
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace selvo {

// A kind of file the dialog offers, by extension (without the dot, matched in any case).
struct FileType {
    QString name; // shown to the user, e.g. "Миксы Selvo"
    QStringList extensions;
};

struct FileDialogRequest {
    QString title;
    // Offered in this order; a save dialog adds the first extension to a bare name.
    QList<FileType> types;
    // Open dialogs: "Все файлы" after the types, for a file whose name says nothing.
    bool anyFile = false;
    // Save dialogs: the file name proposed in the home folder.
    QString suggestedName;
};

class FileDialogs {
  public:
    // Runs on the main thread with the chosen path; never when the dialog is cancelled.
    using Chosen = std::function<void(const QString& path)>;
    // Runs once on the main thread when an open request is over, after `chosen` if a path was
    // chosen; `failure` says why when no dialog could be shown, else it is empty.
    using Closed = std::function<void(const QString& failure)>;

    virtual ~FileDialogs();

    // An existing file to read. While a dialog is shown a new request is ignored: it closes at
    // once.
    virtual void open(const FileDialogRequest& request, Chosen chosen, Closed closed = {}) = 0;
    // Where to write; the user has agreed to replace a file already there.
    virtual void save(const FileDialogRequest& request, Chosen chosen) = 0;
};

// Mix files as every mix dialog offers them.
FileType mixFileType();

} // namespace selvo
