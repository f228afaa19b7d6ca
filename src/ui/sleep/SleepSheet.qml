pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Selvo

// A modal sheet of the sleep window, always dark: its palette, its frame, Escape to close, and
// Space that keeps playing and pausing the sound, as it does in the main window.
Popup {
    id: sheet
    property color fill: Theme.sleepBackground
    property color edge: Theme.sleepDivider

    signal togglePlayRequested()

    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: parent

    palette.window: Theme.sleepBackground
    palette.windowText: Theme.sleepText
    palette.base: Qt.rgba(0.16, 0.165, 0.2, 1)
    palette.alternateBase: Theme.sleepPanel
    palette.text: Theme.sleepText
    palette.button: Theme.sleepPanel
    palette.buttonText: Theme.sleepText
    palette.brightText: Theme.sleepText
    palette.highlight: Theme.sleepAccent
    palette.highlightedText: Theme.sleepBackground
    palette.light: Qt.rgba(0.2, 0.2, 0.24, 1)
    palette.midlight: Qt.rgba(0.16, 0.16, 0.2, 1)
    palette.mid: Qt.rgba(0.3, 0.29, 0.38, 1)
    palette.dark: Qt.rgba(0.5, 0.5, 0.55, 1)
    palette.placeholderText: Theme.sleepSecondary
    palette.toolTipBase: Theme.sleepPanel
    palette.toolTipText: Theme.sleepText

    background: Rectangle {
        color: sheet.fill
        radius: Theme.popupRadius
        border.width: 1
        border.color: sheet.edge
    }

    Shortcut {
        sequence: "Space"
        onActivated: sheet.togglePlayRequested()
    }
}
