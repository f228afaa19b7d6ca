#include "session/NativeMusicExport.h"

#include "session/MusicExportError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStandardPaths>
#include <QUuid>
#include <algorithm>
#include <sys/resource.h>
#include <system_error>
#include <unistd.h>

namespace selvo {

namespace {

// A utility-class job: the export must never starve the live audio or the interface.
void lowerThisThreadPriority() {
    constexpr int utilityNice = 10;
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), utilityNice);
}

// Runs `task` on the application's main thread. The application object outlives every export,
// unlike the driver, which is therefore reached only through a guard inside the task.
template <typename Task> void postToMainThread(Task task) {
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
}

QString newTargetName() {
    return QStringLiteral("Selvo-композиция-") +
           QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".wav");
}

} // namespace

NativeMusicExport::NativeMusicExport(QObject* parent)
    : NativeMusicExport(QStandardPaths::writableLocation(QStandardPaths::TempLocation),
                        NativeMusicExportWriter::Core::real(), parent) {}

NativeMusicExport::NativeMusicExport(QString directory, NativeMusicExportWriter::Core core,
                                     QObject* parent)
    : NativeMusicExport([directory = std::move(directory)] { return directory; }, std::move(core),
                        parent) {}

NativeMusicExport::NativeMusicExport(Folder folder, NativeMusicExportWriter::Core core,
                                     QObject* parent)
    : QObject(parent), folder_(std::move(folder)), core_(std::move(core)) {}

NativeMusicExport::~NativeMusicExport() {
    if (cancellation_) cancellation_->cancel();
    // The render notices the flag before its next block; what it posts afterwards finds no
    // driver and changes nothing.
    if (worker_.joinable()) worker_.join();
}

void NativeMusicExport::start(const MusicExportSnapshot& snapshot, int seconds) {
    if (busy_) return;
    if (!url_.isEmpty()) {
        QFile::remove(url_.toLocalFile());
        setUrl(QUrl());
    }
    setProgress(0.0);
    setBusy(true);
    setMessage(QStringLiteral("Создаём композицию…"));
    const std::uint64_t g = ++generation_;
    cancellation_ = std::make_shared<MusicExportCancellation>();

    const QUrl target = QUrl::fromLocalFile(QDir(folder_()).filePath(newTargetName()));
    // The previous render has posted its outcome (that is what ended `busy`) and is at most
    // returning.
    if (worker_.joinable()) worker_.join();
    QPointer<NativeMusicExport> self(this);
    auto render = [self, g, snapshot, seconds, target, cancellation = cancellation_, core = core_] {
        lowerThisThreadPriority();
        try {
            NativeMusicExportWriter::render(
                snapshot, seconds, target, *cancellation,
                [self, g](double value) {
                    postToMainThread([self, g, value] {
                        if (self) self->acceptProgress(g, value);
                    });
                },
                core);
            postToMainThread([self, g, target] {
                if (self)
                    self->acceptSuccess(g, target);
                else
                    QFile::remove(target.toLocalFile());
            });
        } catch (const MusicExportFailure& failure) {
            postToMainThread([self, g, message = failure.message()] {
                if (self) self->acceptFailure(g, message);
            });
        } catch (const std::exception&) {
            postToMainThread([self, g] {
                if (self) self->acceptFailure(g, description(MusicExportError::output));
            });
        }
    };
    try {
        worker_ = std::thread(std::move(render));
    } catch (const std::system_error&) {
        // No thread to be had: the export ends at once, nothing was written.
        acceptFailure(g, description(MusicExportError::output));
    }
}

void NativeMusicExport::cancel() {
    // Only a running export can be cancelled; an idle sheet keeps its last message.
    if (!busy_ || !cancellation_) return;
    cancellation_->cancel();
    setMessage(QStringLiteral("Отменяем экспорт…"));
}

void NativeMusicExport::acceptProgress(std::uint64_t generation, double value) {
    if (generation != generation_) return;
    setProgress(std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0);
}

void NativeMusicExport::acceptSuccess(std::uint64_t generation, const QUrl& target) {
    if (generation != generation_) {
        QFile::remove(target.toLocalFile());
        return;
    }
    cancellation_.reset();
    setUrl(target);
    setMessage(QStringLiteral("WAV готов"));
    setBusy(false);
}

void NativeMusicExport::acceptFailure(std::uint64_t generation, const QString& message) {
    if (generation != generation_) return;
    cancellation_.reset();
    setMessage(message);
    setBusy(false);
}

void NativeMusicExport::setProgress(double value) {
    if (value == progress_) return;
    progress_ = value;
    emit progressChanged();
}

void NativeMusicExport::setBusy(bool value) {
    if (value == busy_) return;
    busy_ = value;
    emit busyChanged();
}

void NativeMusicExport::setUrl(const QUrl& value) {
    if (value == url_) return;
    url_ = value;
    emit urlChanged();
}

void NativeMusicExport::setMessage(const QString& value) {
    if (value == message_) return;
    message_ = value;
    emit messageChanged();
}

} // namespace selvo
