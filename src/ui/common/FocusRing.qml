import QtQuick
import Selvo

// The keyboard's mark on a control: a ring around it while it holds focus from the keyboard.
Rectangle {
    property bool shown: false
    property real gap: 3

    anchors.fill: parent
    anchors.margins: -gap
    radius: 8
    z: 100
    color: "transparent"
    border.width: 2
    border.color: Theme.focusRing
    visible: shown
}
