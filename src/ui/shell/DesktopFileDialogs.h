#pragma once
// The desktop's own open and save dialogs where Qt's platform integration offers them (GTK,
// KDE, the desktop portal), else Qt's widget dialog. Either way: Russian labels, the home
// folder, extensions matched in any case, window-modal over the main window. Both need a
// QApplication: without one no dialog shows and an open request closes with a failure.
#include "ui/shell/FileDialogs.h"

#include <QFileDialog>
#include <QPalette>
#include <QPointer>
#include <QWindow>

namespace selvo {

class DesktopFileDialogs final : public FileDialogs {
  public:
    DesktopFileDialogs() = default;
    ~DesktopFileDialogs() override;

    // Dialogs open over this window and block it while they are shown.
    void setParentWindow(QWindow* window) { parent_ = window; }

    void open(const FileDialogRequest& request, Chosen chosen, Closed closed = {}) override;
    void save(const FileDialogRequest& request, Chosen chosen) override;

    // The dialog being shown, if any.
    QFileDialog* shown() const { return dialog_; }

    // The name filters for `request`: "Name (*.[sS][eE][lL][vV][oO] …)" per type, then
    // "Все файлы (*)" when asked for.
    static QStringList nameFilters(const FileDialogRequest& request);

    // `palette` with every fill that text is drawn on moved far enough from its text for a
    // contrast of at least 4.5:1 (the widget dialog's stock highlight is paler).
    static QPalette readable(QPalette palette);

  private:
    void show(const FileDialogRequest& request, bool saving, Chosen chosen, Closed closed);

    QPointer<QWindow> parent_;
    QPointer<QFileDialog> dialog_;
};

} // namespace selvo
