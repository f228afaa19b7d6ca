/*
 * Opens a file dialog without blocking and hands the outcome to `done`: a URL for an accepted
 * file, an empty URL for a cancelled dialog, or an error text when no dialog can be made. A new
 * request deletes the dialog of the one before.
 */
#include "ui/sleep/WidgetsSleepFileChooser.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace selvo {

WidgetsSleepFileChooser::~WidgetsSleepFileChooser() {
    delete dialog_;
}

void WidgetsSleepFileChooser::chooseExport(std::function<void(const SleepFileChoice&)> done) {
    // Creating a widget without a QApplication aborts the process, so `done` gets the error at
    // once, before chooseExport() returns.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        done({{}, QStringLiteral("Не удалось открыть окно выбора файла.")});
        return;
    }
    delete dialog_;
    auto* dialog =
        new QFileDialog(nullptr, QStringLiteral("Импорт Apple Health"), QDir::homePath());
    dialog_ = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // The file system's names are case-sensitive; exports are named export.xml.
    dialog->setNameFilters({QStringLiteral("Экспорт Apple Health (*.xml *.XML *.Xml)")});
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Импортировать"));
    dialog->setLabelText(QFileDialog::Reject, QStringLiteral("Отмена"));
    dialog->setLabelText(QFileDialog::LookIn, QStringLiteral("Папка:"));
    dialog->setLabelText(QFileDialog::FileName, QStringLiteral("Файл:"));
    dialog->setLabelText(QFileDialog::FileType, QStringLiteral("Тип файлов:"));
    dialog->setWindowModality(Qt::ApplicationModal);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done](int result) {
        const QList<QUrl> chosen = dialog->selectedUrls();
        // A cancelled dialog can still have a file selected, so the result code is tested as well
        // as the list.
        done({result == QDialog::Accepted && !chosen.isEmpty() ? chosen.first() : QUrl(), {}});
    });
    dialog->open();
}

} // namespace selvo
