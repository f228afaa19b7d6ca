pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// A vertical scroll area over one column, at least as tall as the area itself (so that a
// flexible space in it pushes what follows to the bottom). It scrolls only when the column
// needs more room, and follows the keyboard's focus.
Flickable {
    id: area
    default property alias content: column.data
    property alias spacing: column.spacing
    property real horizontalPadding: 0
    property real verticalPadding: 0
    // Shows the scroll bar whenever the column is taller than the area.
    property bool indicators: false
    // The height the column asks for, padding included: an area sized to its content uses it.
    readonly property real naturalHeight: column.implicitHeight + 2 * verticalPadding

    contentWidth: width
    contentHeight: column.height + 2 * verticalPadding
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    interactive: contentHeight > height
    ScrollBar.vertical: ThemeScrollBar {
        policy: area.indicators && area.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
    }

    ColumnLayout {
        id: column
        x: area.horizontalPadding
        y: area.verticalPadding
        width: area.width - 2 * area.horizontalPadding
        height: Math.max(implicitHeight, area.height - 2 * area.verticalPadding)
        spacing: 0
    }

    FocusReveal {
        id: reveal
        flickable: area
    }

    // Brings the control holding the keyboard into view, when it lies in this area.
    function revealFocus() {
        reveal.show(reveal.focusItem)
    }
}
