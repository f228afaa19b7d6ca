#pragma once
// A folder on a file system that a test can fill up, for the writes that must survive a full
// disk.
//
// The test runs in a child process (this same test binary, one test selected). Where mounting is
// allowed (root, or an unprivileged user namespace) the folder is a 64 KiB tmpfs mounted in a
// mount namespace of that child alone, so no mount ever outlives it; elsewhere it is a plain
// folder and the child lowers its file size limit (RLIMIT_FSIZE) to nothing, which refuses
// writes as a full disk does (EFBIG instead of ENOSPC).
//
// Name the child's suite "...InChild" so that CTest does not run it on its own, and have it skip
// when `current()` is empty.
#include <QString>
#include <optional>

namespace selvo::test {

class FullFileSystem {
  public:
    // In the child: the file system it was started on; nullopt in any other process.
    static std::optional<FullFileSystem> current();

    // In the parent: runs test `name` ("Suite.Test") of this binary in such a child. Passed
    // means it ran to the end and passed; the output tells what happened either way.
    struct Outcome {
        bool passed = false;
        QString output;
    };
    static Outcome runInChild(const QString& name);

    // The folder on the small file system (empty at first).
    const QString& folder() const { return folder_; }
    // "tmpfs" or "file size limit", for messages.
    QString kind() const;

    // From now on a write that needs room fails.
    void fill();
    // Writes succeed again.
    void makeRoom();

  private:
    enum class Kind { tmpfs, fileSizeLimit };
    FullFileSystem(Kind kind, QString folder) : kind_(kind), folder_(std::move(folder)) {}

    Kind kind_;
    QString folder_;
};

} // namespace selvo::test
