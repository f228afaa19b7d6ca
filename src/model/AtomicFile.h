#pragma once
// Writes a whole file so that a reader, a crash or a full disk leaves the old bytes or the new
// ones, never a mixture: a temporary created exclusively beside the target, every write checked,
// fsync, rename over the target, fsync of the folder. Any failure removes the temporary and
// leaves the old file as it was. Qt's QSaveFile is not enough: it reports success after a final
// flush that failed for lack of space.
#include <QByteArray>
#include <QString>

namespace selvo {

enum class FileAccess {
    privateToUser, // 0600: settings, logs, anything personal
    shared,        // 0666 less the umask: documents the user saves for others
};

struct AtomicFileResult {
    int error = 0;   // errno of the first failure; 0 on success
    QString message; // Russian, names the file; empty on success
    bool ok() const { return error == 0; }
};

class AtomicFile {
  public:
    // The folder must exist. A symbolic link at `path` is replaced, not followed.
    static AtomicFileResult write(const QString& path, const QByteArray& bytes,
                                  FileAccess access = FileAccess::privateToUser);
    // The same for a file that must not exist yet: anything at `path` stays as it is and the
    // write fails with EEXIST.
    static AtomicFileResult writeNew(const QString& path, const QByteArray& bytes,
                                     FileAccess access = FileAccess::privateToUser);
    // Renames `from` to `to` unless something is at `to` (EEXIST then). Returns 0 or the errno.
    static int renameWithoutReplacing(const QString& from, const QString& to);
    // Creates `folder` and any missing parents, each new one 0700 (an existing folder keeps its
    // permissions). The errno of the failure, 0 when the folder exists afterwards.
    static int createPrivateFolders(const QString& folder);
    // Removes what writes of `path` left behind when the process was killed during a save:
    // "<file name>.tmp-<random>" beside it, older than a minute (a younger one may belong to a
    // save in progress). Returns how many went.
    static int removeStaleTemporaries(const QString& path);
    // The Russian sentence for a failed write of `fileName` with errno `error`.
    static QString messageFor(const QString& fileName, int error);
    // Its reason alone, lower case and without a full stop ("на диске не хватает места"), for
    // callers that word the sentence themselves. Never the system's own text: that would come
    // in whatever language the environment happens to speak.
    static QString reasonFor(int error);
};

} // namespace selvo
