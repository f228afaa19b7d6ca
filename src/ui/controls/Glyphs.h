#pragma once
// Our own drawings for the symbol names the interface uses ("play.fill", "timer", the mode
// icons of the catalogue): one table from name to drawing, shared by QML and the tray icon.
#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QStringList>

class QPainter;

namespace selvo {

class Glyphs {
  public:
    // Every name the table draws.
    static QStringList names();
    static bool contains(const QString& name);
    // Draws the symbol into `box` (kept square and centred) in `colour`. An unknown name draws
    // a plain ring, so a missing symbol shows as a mark rather than a hole.
    static void draw(QPainter& p, const QString& name, const QRectF& box, const QColor& colour);
    // The symbol as an icon (the tray), drawn at a few sizes.
    static QIcon icon(const QString& name, const QColor& colour);
};

} // namespace selvo
