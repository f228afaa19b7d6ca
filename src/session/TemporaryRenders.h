#pragma once
// Where this run's WAV renders wait to be saved or shared: a folder of its own in the user's
// temporary folder, "selvo-renders-XXXXXX", private to the user and locked (flock) for as long
// as the run holds it. The folder goes with its files when the run ends the ordinary way (a
// quit, SIGTERM or SIGHUP all end in the destructor); after a crash or a kill the next start
// removes it: every such folder whose lock nobody holds, never a live run's.
#include <QString>

namespace selvo {

class TemporaryRenders {
  public:
    static QString folderPrefix() { return QStringLiteral("selvo-renders-"); }

    // Removes what ended runs left in `parent` (see removeEnded); this run's folder is made on
    // first use.
    explicit TemporaryRenders(QString parent);
    // The user's temporary folder.
    TemporaryRenders();
    ~TemporaryRenders();
    TemporaryRenders(const TemporaryRenders&) = delete;
    TemporaryRenders& operator=(const TemporaryRenders&) = delete;

    // This run's folder, made and locked on first use; `parent` itself when no folder can be
    // made there (renders still work, but stay behind).
    QString folder();
    // Removes this run's folder with everything in it; the next `folder()` makes a new one.
    void clear();

    // Removes from `parent` the render folders of runs that have ended, and the renders that
    // builds before these folders left loose in it ("Selvo-композиция-<UUID>.wav"). Only the
    // user's own folders and files are touched, never through a link. Returns how many went.
    static int removeEnded(const QString& parent);

  private:
    QString parent_;
    QString folder_;
    int lock_ = -1; // the open folder, flocked while this run holds it
};

} // namespace selvo
