pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Selvo

// A scroll bar whose thumb is drawn in the text colour of the surface it scrolls, dimmed: it
// stands out 3:1 from every theme's window and panel (the plain style's mid tone does not).
ScrollBar {
    id: bar

    // The thumb's opacity once any fade is over.
    readonly property real restingOpacity: bar.policy === ScrollBar.AlwaysOn ||
                                           (bar.active && bar.size < 1)
                                           ? (bar.pressed ? 0.65 : 0.45) : 0
    // Whether the thumb is still fading in or out.
    readonly property bool fading: contentItem.opacity !== restingOpacity

    contentItem: Rectangle {
        implicitWidth: bar.interactive ? 6 : 2
        implicitHeight: bar.interactive ? 6 : 2
        radius: width / 2
        color: bar.palette.windowText
        opacity: bar.restingOpacity
        Behavior on opacity {
            enabled: !bar.active
            NumberAnimation { duration: 200 }
        }
    }
}
