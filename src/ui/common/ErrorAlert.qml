pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The window's one error surface: shown while the session holds an error text. Enter and
// Escape close it; Space stays play / pause, as everywhere outside a text field.
Dialog {
    id: alert
    required property AppearanceModel appearance
    required property string message
    // Space: the window's play and pause, which a modal alert would otherwise hold back (its
    // button would take it as a press).
    signal playToggleRequested()

    title: "Selvo"
    modal: true
    closePolicy: Popup.CloseOnEscape
    focus: true
    anchors.centerIn: parent
    width: Theme.alertWidth
    padding: 20

    background: Rectangle {
        color: alert.appearance.panel
        radius: Theme.popupRadius
        border.width: 1
        border.color: Theme.alpha(alert.appearance.accent, 0.2)
    }
    header: Label {
        text: alert.title
        padding: 20
        bottomPadding: 0
        font.pixelSize: Theme.alertTitleSize
        font.weight: Font.DemiBold
        color: alert.appearance.text
    }
    contentItem: Label {
        text: alert.message
        wrapMode: Text.Wrap // a long file path breaks too
        font.pixelSize: Theme.alertTextSize
        color: alert.appearance.text
    }
    // The one button holds the keyboard: Enter dismisses the alert, as Escape does.
    onOpened: okButton.forceActiveFocus()
    Shortcut {
        sequence: "Space"
        // Only while shown: the window's own Space would otherwise be ambiguous.
        enabled: alert.opened
        onActivated: alert.playToggleRequested()
    }

    footer: RowLayout {
        Item { Layout.fillWidth: true }
        LinkButton {
            id: okButton
            objectName: "alertOk"
            Layout.margins: 16
            appearance: alert.appearance
            text: "Понятно"
            onClicked: alert.close()
        }
    }
}
