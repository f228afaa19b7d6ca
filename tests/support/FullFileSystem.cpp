/*
 * Lets a test meet a full disk without filling a real one. runInChild() starts this same test
 * binary again for one named test and passes the kind of limit and a folder in an environment
 * variable; in that child, current() reads it back, and fill() and makeRoom() switch the shortage
 * on and off. The preferred kind is a 64 KiB tmpfs in a private mount namespace; where that cannot
 * be mounted, a file size limit of zero takes its place.
 */
#include "support/FullFileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/resource.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace selvo::test {

namespace {

const char* const environmentKey = "SELVO_FULL_FS";
const QString fillerName = QStringLiteral(".filler");
// Only a hang ends a child early; how long it takes on a busy machine does not matter.
constexpr int hangMilliseconds = 300'000;

// unshare(1) arguments for a private mount namespace in which `folder` becomes a 64 KiB tmpfs,
// then `program` runs there.
QStringList inMountNamespace(const QString& folder, const QString& program,
                             const QStringList& arguments) {
    QStringList out{QStringLiteral("--mount"), QStringLiteral("--propagation"),
                    QStringLiteral("private")};
    // An ordinary user may not mount, but may do so as the mapped root of a new user namespace.
    if (::geteuid() != 0) out << QStringLiteral("--map-root-user");
    // The shell gets the folder as $0 and the program with its arguments as $@, so paths with
    // spaces need no quoting. exec puts the program in the shell's place, so its exit code and a
    // kill go straight through.
    out << QStringLiteral("--") << QStringLiteral("sh") << QStringLiteral("-c")
        << QStringLiteral("mount -t tmpfs -o size=64k,mode=0700 tmpfs \"$0\" && exec \"$@\"")
        << folder << program << arguments;
    return out;
}

// Whether this machine lets a test mount a tmpfs of its own: tried once per process.
bool canMountTmpfs() {
    static const bool can = [] {
        if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty()) return false;
        QTemporaryDir probe;
        QProcess p;
        p.start(QStringLiteral("unshare"),
                inMountNamespace(probe.path(), QStringLiteral("true"), {}));
        return p.waitForFinished(hangMilliseconds) && p.exitStatus() == QProcess::NormalExit &&
               p.exitCode() == 0;
    }();
    return can;
}

rlimit savedLimit{RLIM_INFINITY, RLIM_INFINITY};

} // namespace

std::optional<FullFileSystem> FullFileSystem::current() {
    const QString value = qEnvironmentVariable(environmentKey);
    // Splits at the first colon only, so the folder may contain others.
    const qsizetype colon = value.indexOf(QLatin1Char(':'));
    if (colon < 0) return std::nullopt;
    const QString kind = value.left(colon);
    const QString folder = value.mid(colon + 1);
    if (kind == QLatin1String("tmpfs")) {
        // Refuse to fill anything but the small tmpfs that was asked for.
        struct statfs fs {};
        // The requested 64 KiB pass easily: 16 blocks of 4096 bytes are 65536, under the 1 MiB
        // bound.
        if (::statfs(QFile::encodeName(folder).constData(), &fs) != 0 || fs.f_type != TMPFS_MAGIC ||
            static_cast<std::uint64_t>(fs.f_blocks) * fs.f_bsize > 1024 * 1024)
            return std::nullopt;
        return FullFileSystem(Kind::tmpfs, folder);
    }
    if (kind == QLatin1String("fsize")) return FullFileSystem(Kind::fileSizeLimit, folder);
    return std::nullopt;
}

FullFileSystem::Outcome FullFileSystem::runInChild(const QString& name) {
    QTemporaryDir folder;
    const QString self = QCoreApplication::applicationFilePath();
    const QStringList arguments{QStringLiteral("--gtest_filter=") + name};
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QProcess child;
    if (canMountTmpfs()) {
        env.insert(environmentKey, QStringLiteral("tmpfs:") + folder.path());
        child.setProgram(QStringLiteral("unshare"));
        child.setArguments(inMountNamespace(folder.path(), self, arguments));
    } else {
        env.insert(environmentKey, QStringLiteral("fsize:") + folder.path());
        child.setProgram(self);
        child.setArguments(arguments);
    }
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start();
    Outcome outcome;
    const bool finished = child.waitForFinished(hangMilliseconds);
    if (!finished) {
        child.kill();
        child.waitForFinished();
    }
    outcome.output = QString::fromUtf8(child.readAll());
    // Exit code 0 is not enough, since a skipped test ends with it too; the OK line shows that the
    // named test ran and passed.
    outcome.passed = finished && child.exitStatus() == QProcess::NormalExit &&
                     child.exitCode() == 0 &&
                     outcome.output.contains(QStringLiteral("[       OK ] ") + name);
    return outcome;
}

QString FullFileSystem::kind() const {
    return kind_ == Kind::tmpfs ? QStringLiteral("tmpfs") : QStringLiteral("file size limit");
}

void FullFileSystem::fill() {
    if (kind_ == Kind::fileSizeLimit) {
        std::signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead of killing us
        ::getrlimit(RLIMIT_FSIZE, &savedLimit);
        // Only the soft limit drops, so makeRoom() can raise it again without privileges. It
        // covers regular files in every folder, but not the pipe that carries the child's output.
        rlimit none = savedLimit;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
        return;
    }
    const QByteArray path = QFile::encodeName(QDir(folder_).filePath(fillerName));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const QByteArray block(4096, 'x');
    // A write that stores nothing ends the loop; 64 KiB hold at most 16 full blocks.
    while (::write(fd, block.constData(), static_cast<size_t>(block.size())) > 0) {
    }
    ::close(fd);
}

// Deleting the filler frees its space at once, as fill() has already closed it.
void FullFileSystem::makeRoom() {
    if (kind_ == Kind::fileSizeLimit)
        ::setrlimit(RLIMIT_FSIZE, &savedLimit);
    else
        QFile::remove(QDir(folder_).filePath(fillerName));
}

} // namespace selvo::test
