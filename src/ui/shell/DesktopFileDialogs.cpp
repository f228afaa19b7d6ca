/*
 * Builds and shows one file dialog at a time. open and save both end in show, which turns away a
 * request it cannot serve, sets up the dialog and connects the callbacks before opening it without
 * blocking. The dialog deletes itself on closing, and the guarded pointer dialog_ then becomes
 * null, which lets the next request through.
 */
#include "ui/shell/DesktopFileDialogs.h"

#include "ui/shell/Contrast.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QWindow>

namespace selvo {

namespace {

// A pattern that matches the extension in any case: the file system's names are
// case-sensitive, a mix file is not.
QString anyCase(const QString& extension) {
    // "json" becomes "*.[jJ][sS][oO][nN]". A character without case, such as a digit, stays bare:
    // "mp3" gives "*.[mM][pP]3".
    QString pattern = QStringLiteral("*.");
    for (const QChar c : extension) {
        const QChar lower = c.toLower();
        const QChar upper = c.toUpper();
        if (lower == upper)
            pattern += c;
        else
            pattern += QLatin1Char('[') + lower + upper + QLatin1Char(']');
    }
    return pattern;
}

constexpr double minimumContrast = 4.5;

} // namespace

QPalette DesktopFileDialogs::readable(QPalette palette) {
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
        {QPalette::Text, QPalette::Base},
        {QPalette::WindowText, QPalette::Window},
        {QPalette::ButtonText, QPalette::Button},
        {QPalette::HighlightedText, QPalette::Highlight},
        {QPalette::ToolTipText, QPalette::ToolTipBase},
    };
    // The disabled group keeps its colours.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        for (const auto& [textRole, fillRole] : pairs) {
            const QColor text = palette.color(group, textRole);
            QColor fill = palette.color(group, fillRole);
            // Towards black under light text, towards white under dark text, keeping the hue.
            const QColor target = contrastRatio(text, Qt::black) > contrastRatio(text, Qt::white)
                                      ? QColor(Qt::black)
                                      : QColor(Qt::white);
            // Moves the fill in steps of 5% and stops at the first that is readable; a pair that
            // already passes is not touched. The loop can always succeed: a colour's contrasts
            // with black and with white multiply to 21, so the larger is at least about 4.58, and
            // step 20 reaches that target itself.
            for (int step = 1; step <= 20 && contrastRatio(text, fill) < minimumContrast; ++step) {
                const double t = step / 20.0;
                // The palette is written only after the loop, so each step blends from the
                // original fill and not from the previous step. A white fill heading for black is
                // at half brightness value at step 10.
                const QColor from = palette.color(group, fillRole);
                fill =
                    QColor::fromRgbF(float(from.redF() + (target.redF() - from.redF()) * t),
                                     float(from.greenF() + (target.greenF() - from.greenF()) * t),
                                     float(from.blueF() + (target.blueF() - from.blueF()) * t));
            }
            palette.setColor(group, fillRole, fill);
        }
    }
    return palette;
}

DesktopFileDialogs::~DesktopFileDialogs() {
    // The dialog has no parent to delete it, so one still on screen is deleted here. If it has
    // already gone, the pointer is null and this does nothing.
    delete dialog_;
}

QStringList DesktopFileDialogs::nameFilters(const FileDialogRequest& request) {
    QStringList filters;
    for (const FileType& type : request.types) {
        QStringList patterns;
        for (const QString& extension : type.extensions)
            patterns << anyCase(extension);
        filters << type.name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    // A request without types gets this entry too, so the list is never empty.
    if (request.anyFile || filters.isEmpty()) filters << QStringLiteral("Все файлы (*)");
    return filters;
}

void DesktopFileDialogs::open(const FileDialogRequest& request, Chosen chosen, Closed closed) {
    show(request, false, std::move(chosen), std::move(closed));
}

void DesktopFileDialogs::save(const FileDialogRequest& request, Chosen chosen) {
    // The empty closed is tested in show before use, so a save reports nothing but a chosen path.
    show(request, true, std::move(chosen), {});
}

void DesktopFileDialogs::show(const FileDialogRequest& request, bool saving, Chosen chosen,
                              Closed closed) {
    // The pointer stays set until the previous dialog is really deleted, not just hidden. The
    // refused request drops chosen and closes with an empty text, since being busy does not count
    // as a failure.
    if (dialog_) {
        if (closed) closed({});
        return;
    }
    // Widgets need a QApplication; a QGuiApplication alone would end the program.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        if (closed) closed(QStringLiteral("Не удалось открыть окно выбора файла."));
        return;
    }
    auto* dialog = new QFileDialog(nullptr, request.title, QDir::homePath());
    dialog_ = dialog;
    // Nobody else owns the dialog once it is shown, so closing it must also free it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setPalette(readable(dialog->palette()));
    dialog->setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A save has to accept a name that does not exist yet, while an open must not.
    dialog->setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The patterns carry every case of each letter: the list shows the names alone.
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setNameFilters(nameFilters(request));
    dialog->setLabelText(QFileDialog::LookIn, QStringLiteral("Папка:"));
    dialog->setLabelText(QFileDialog::FileName, QStringLiteral("Имя файла:"));
    dialog->setLabelText(QFileDialog::FileType, QStringLiteral("Тип файла:"));
    dialog->setLabelText(QFileDialog::Accept,
                         saving ? QStringLiteral("Сохранить") : QStringLiteral("Открыть"));
    dialog->setLabelText(QFileDialog::Reject, QStringLiteral("Отмена"));
    if (saving) {
        // The first extension of the first type completes a bare name: with the mix type, "night"
        // is saved as "night.selvo". Both lists are checked because first() needs a non-empty
        // list.
        if (!request.types.isEmpty() && !request.types.first().extensions.isEmpty())
            dialog->setDefaultSuffix(request.types.first().extensions.first());
        dialog->selectFile(QDir::home().filePath(request.suggestedName));
    }
    if (parent_) {
        // A widget dialog over a Qt Quick window: tied to it through its native window,
        // which a desktop dialog takes as its parent too.
        dialog->winId();
        // windowHandle() is null until winId() has created the native window, so the call above
        // has to come first.
        dialog->windowHandle()->setTransientParent(parent_);
        dialog->setWindowModality(Qt::WindowModal);
    } else {
        dialog->setWindowModality(Qt::ApplicationModal);
    }
    // With the dialog as context, the connection and the captured callback go away with it. chosen
    // is called without a test, so callers must pass a real function.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [chosen = std::move(chosen)](const QString& path) {
                         if (!path.isEmpty()) chosen(path);
                     });
    // After fileSelected, whichever way the dialog ends.
    if (closed)
        QObject::connect(dialog, &QDialog::finished, dialog,
                         [closed = std::move(closed)](int) { closed({}); });
    // Returns at once and the result arrives through the connections above, so they have to be in
    // place by now.
    dialog->open();
}

} // namespace selvo
