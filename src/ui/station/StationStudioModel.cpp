/*
 * Runs the studio sheet: it renders the current composition to WAV, saves or reveals the result,
 * and writes and reads mix packages. One export driver at a time sits in export_; the export
 * properties are read from it, and it is replaced when the sheet closes. File work follows one
 * pattern: the bytes are prepared first, then the dialog is opened, and its callback does the
 * writing. Failures of that work end in setFileError, which feeds the sheet's alert, while the
 * render's own messages come from the driver.
 */
#include "ui/station/StationStudioModel.h"

#include "model/AtomicFile.h"
#include "session/Session.h"
#include "session/StationController.h"
#include "ui/shell/FileDialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace selvo {

namespace {

QString missingFile(const QString& name) {
    return QStringLiteral("Файл «%1» не найден.").arg(name);
}

QString unreadableFile(const QString& name) {
    return QStringLiteral("Не удалось прочитать файл «%1».").arg(name);
}

// Shared by the export and import dialogs, so that both offer the same extension.
FileType packageType() {
    return {QStringLiteral("Эфир Selvo"), {QStringLiteral("selvo")}};
}

} // namespace

QString StationStudioModel::unsharedMessage(const QString& path) {
    return QStringLiteral("Не удалось показать файл: на компьютере не нашлось ни файлового "
                          "менеджера, ни программы, открывающей папки. Файл находится здесь: ") +
           QDir::toNativeSeparators(path);
}

MusicExportSnapshot StationStudioModel::exportSnapshot(const StationMixPackage& package) {
    MusicExportSnapshot s;
    s.mix = package.mix;
    s.character = package.character;
    s.balance = package.balance;
    s.drums = package.importedDrumDesign();
    s.intent = package.importedIntent();
    s.exportGain = exportGain;
    return s;
}

// An empty makeExport is replaced by a factory of the default driver, so renewExport can call
// makeExport_ without testing it. The result of a reveal arrives later as a signal, which is why
// it is connected here and not handled in shareWav.
StationStudioModel::StationStudioModel(Session& session, FileDialogs& dialogs,
                                       MakeExport makeExport, QDBusConnection bus, QObject* parent)
    : QObject(parent), session_(session), dialogs_(dialogs),
      makeExport_(makeExport ? std::move(makeExport)
                             : [] { return std::make_unique<NativeMusicExport>(); }),
      retail_(session.station()), brand_(session.station()), reveal_(std::move(bus)) {
    connect(&reveal_, &FileManagerReveal::failed, this,
            [this](const QString& path) { setFileError(unsharedMessage(path)); });
    renewExport();
}

StationStudioModel::~StationStudioModel() = default;

// The factory must return a driver, since export_ is used without a null test everywhere else. The
// new driver is made before the assignment destroys the old one, whose connections go with it, so
// they have to be made again each time.
void StationStudioModel::renewExport() {
    // The old driver stops its render and removes the unfinished file as it goes.
    export_ = makeExport_();
    savedWav_.clear();
    // A new render is another composition: the copy saved of the last one is not its copy.
    connect(export_.get(), &NativeMusicExport::urlChanged, this, [this] { savedWav_.clear(); });
    // Qt calls slots in the order they were connected, so on a new url the saved path is already
    // cleared when exportChanged goes out.
    for (const auto signal : {&NativeMusicExport::progressChanged, &NativeMusicExport::busyChanged,
                              &NativeMusicExport::urlChanged, &NativeMusicExport::messageChanged})
        connect(export_.get(), signal, this, &StationStudioModel::exportChanged);
    emit exportChanged();
}

// A repeated call with the same state does nothing: asking for another tab while the sheet is open
// does not switch to it.
void StationStudioModel::present(bool shown, int initialTab) {
    if (shown == shown_) return;
    shown_ = shown;
    if (shown) {
        setTab(initialTab);
        brand_.refreshVoices();
        return;
    }
    // The driver is replaced first because setExportSeconds refuses while an export is busy. In
    // the other order, closing during a render of 300 would keep 300 for the next opening instead
    // of going back to 60.
    renewExport();
    setExportSeconds(60);
    setFileError(std::nullopt);
}

// Any value but 0 selects tab 1, so both 7 and -1 become 1 and tab_ holds nothing else.
void StationStudioModel::setTab(int tab) {
    const int clean = tab == 0 ? 0 : 1;
    if (clean == tab_) return;
    tab_ = clean;
    emit tabChanged();
}

// Other lengths are dropped rather than rounded: 120 leaves the present choice as it is. The
// length is also fixed while a render runs, so the one shown stays the one being rendered.
void StationStudioModel::setExportSeconds(int seconds) {
    if (seconds != 60 && seconds != 180 && seconds != 300) return;
    if (exportBusy() || seconds == exportSeconds_) return;
    exportSeconds_ = seconds;
    emit exportSecondsChanged();
}

bool StationStudioModel::exportBusy() const {
    return export_->busy();
}

double StationStudioModel::exportProgress() const {
    return export_->progress();
}

QString StationStudioModel::exportMessage() const {
    return export_->message();
}

// Readiness is the presence of a url in the current driver, not a flag of its own, so it changes
// together with export_.
bool StationStudioModel::wavReady() const {
    return !export_->url().isEmpty();
}

bool StationStudioModel::communityShown() const {
    return !session_.communityURL().isEmpty();
}

// The package is taken from the station at this moment, with the length chosen now.
void StationStudioModel::startExport() {
    export_->start(exportSnapshot(session_.station().stationPackage()), exportSeconds_);
}

void StationStudioModel::cancelExport() {
    export_->cancel();
}

void StationStudioModel::saveWav() {
    if (!wavReady()) return;
    QFile file(export_->url().toLocalFile());
    const QString name = QFileInfo(file).fileName();
    if (!file.open(QIODevice::ReadOnly)) {
        // The open has failed either way; whether the file still exists decides which of the two
        // messages is shown.
        setFileError(file.exists() ? unreadableFile(name) : missingFile(name));
        return;
    }
    const QByteArray bytes = file.readAll();
    // readAll reports a failure only through error() and may return part of the file. Without this
    // check a cut WAV would be offered for saving.
    if (file.error() != QFileDevice::NoError) {
        setFileError(unreadableFile(name));
        return;
    }
    FileDialogRequest request;
    request.title = QStringLiteral("Сохранить композицию WAV");
    request.types = {{QStringLiteral("Аудио WAV"), {QStringLiteral("wav")}}};
    request.suggestedName = wavName();
    // The callback holds the bytes themselves, so writing no longer needs the render's file. The
    // path is remembered only after a successful write, so shareWav never prefers a copy that
    // failed.
    dialogs_.save(request, [this, bytes](const QString& path) {
        if (writeDocument(path, bytes)) savedWav_ = path;
    });
}

void StationStudioModel::shareWav() {
    if (!wavReady()) return;
    // The listener may have moved or deleted the saved copy since, so it is looked up again at
    // each share.
    const bool saved = !savedWav_.isEmpty() && QFileInfo(savedWav_).isFile();
    reveal_.show(saved ? savedWav_ : export_->url().toLocalFile());
}

// The package is turned into bytes before the dialog opens: what is saved is the mix at the press,
// and a package that cannot be written out shows its error without asking for a place.
void StationStudioModel::exportPackage() {
    const auto bytes = session_.station().stationPackage().data();
    if (!bytes) {
        setFileError(bytes.error().description);
        return;
    }
    FileDialogRequest request;
    request.title = QStringLiteral("Экспорт эфира «Selvo»");
    request.types = {packageType()};
    request.suggestedName = packageName();
    dialogs_.save(request,
                  [this, data = *bytes](const QString& path) { writeDocument(path, data); });
}

bool StationStudioModel::writeDocument(const QString& path, const QByteArray& bytes) {
    const AtomicFileResult written = AtomicFile::write(path, bytes, FileAccess::shared);
    if (!written.ok()) setFileError(written.message);
    return written.ok();
}

void StationStudioModel::importPackage() {
    FileDialogRequest request;
    request.title = QStringLiteral("Импорт микса «Selvo»");
    request.types = {packageType(), {QStringLiteral("Файлы JSON"), {QStringLiteral("json")}}};
    request.anyFile = true;
    dialogs_.open(request, [this](const QString& path) { importFile(path); });
}

// Every check returns before the last line, so a file that is missing, unreadable or malformed
// leaves the station as it was.
void StationStudioModel::importFile(const QString& path) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (!info.exists()) {
        setFileError(missingFile(name));
        return;
    }
    // Nothing is read from a file that cannot be a mix by its size (a device or a pipe has
    // none to speak of).
    const qint64 size = info.isFile() ? info.size() : 0;
    // An empty file and a folder both arrive here with 0 or are set to it, and get the same
    // message as one above the limit.
    if (size <= 0 || size > StationMixPackage::maxFileSize) {
        setFileError(localizedDescription(StationPackageError::invalid));
        return;
    }
    // The read asks for one byte more than the limit, so a file that outgrew it comes out longer
    // than maxFileSize instead of being cut to exactly that length and passing for whole.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setFileError(unreadableFile(name));
        return;
    }
    // A file that grew since it was measured is read no further than the limit allows.
    const QByteArray bytes = file.read(StationMixPackage::maxFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        setFileError(unreadableFile(name));
        return;
    }
    const auto package = StationMixPackage::read(bytes);
    if (!package) {
        setFileError(package.error().description);
        return;
    }
    session_.station().importStationPackage(*package);
}

void StationStudioModel::openCommunity() {
    if (communityShown()) QDesktopServices::openUrl(session_.communityURL());
}

void StationStudioModel::dismissError() {
    setFileError(std::nullopt);
}

// An equal value sends no signal, so the same error repeated while the alert is up changes
// nothing. A later success does not clear the error; dismissError and closing the sheet do.
void StationStudioModel::setFileError(std::optional<QString> error) {
    if (error == fileError_) return;
    fileError_ = std::move(error);
    emit fileErrorChanged();
}

} // namespace selvo
