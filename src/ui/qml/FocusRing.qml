pragma ComponentBehavior: Bound
import QtQuick
import Selvo

// The ring around a control that has the keyboard focus, laid just outside its parent.
Rectangle {
    required property AppearanceModel appearance
    property bool shown: false

    anchors.fill: parent
    anchors.margins: -3
    radius: Theme.buttonRadius + 3
    color: "transparent"
    border.width: 2
    border.color: appearance.accent
    visible: shown
}
