import QtQuick

// The ring around the control that has keyboard focus.
Rectangle {
    required property Item control
    property real cornerRadius: 7

    anchors.fill: parent
    anchors.margins: -3
    radius: cornerRadius + 3
    color: "transparent"
    border.width: 2
    border.color: Theme.focusRing
    visible: control.visualFocus
}
