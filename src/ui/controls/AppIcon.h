#pragma once
// The application's own icons, drawn here so that no image plugin is needed: the window icon
// (an orb of rings on a dark tile, as the installed icon shows it) and the tray icon (a light
// symbol on a mid-tone disc that stands out on light and dark panels alike).
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QString>

namespace selvo {

struct AppIcon {
    // The window icon at one size, and as an icon of the usual sizes.
    static QImage window(int side);
    static QIcon windowIcon();

    // The tray's disc and symbol colours: the disc keeps a contrast of at least 3:1 against
    // white and against black, and the symbol at least 3:1 against the disc.
    static QColor trayDisc();
    static QColor traySymbol();
    static QImage tray(const QString& symbol, int side);
    static QIcon trayIcon(const QString& symbol);
};

} // namespace selvo
