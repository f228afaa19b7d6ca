pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Selvo

// A pop-up list of choices in the appearance's colours. Enter opens it; the arrows step
// through the choices.
ComboBox {
    id: picker
    required property AppearanceModel appearance

    focusPolicy: Qt.StrongFocus
    implicitWidth: 170
    font.pixelSize: 12
    delegate: ChoiceEntry { comboBox: picker }
    contentItem: ChoiceText { comboBox: picker }
    // Enter opens the list when it is closed (on the key's release, which the list would
    // otherwise take as the choice); with the list open the picker handles Enter itself.
    property bool opening: false
    Keys.onPressed: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && !popup.visible) {
            opening = true
            event.accepted = true
        }
    }
    Keys.onReleased: event => {
        // Space belongs to play / pause: its release must not open the list either.
        if (event.key === Qt.Key_Space) {
            event.accepted = true
        } else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && opening) {
            opening = false
            popup.open()
            event.accepted = true
        }
    }

    background: Rectangle {
        implicitHeight: 32
        radius: Theme.buttonRadius
        color: Theme.alpha(picker.appearance.accent, picker.hovered ? 0.12 : 0.07)
        border.width: 1
        border.color: Theme.alpha(picker.appearance.accent, 0.25)
        FocusRing {
            shown: picker.visualFocus
            radius: parent.radius + 3
        }
    }
}
