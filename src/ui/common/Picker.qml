pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// A titled pop-up choice: the title, then the chosen entry. Arrows step through the entries,
// Enter opens the list; Space keeps its meaning for the whole window.
RowLayout {
    id: picker
    required property AppearanceModel appearance
    required property string title
    required property var choices
    required property int current
    property int textSize: 11
    // An entry chosen by the listener.
    signal chosen(int index)

    spacing: 10

    Label {
        text: picker.title
        font.pixelSize: picker.textSize
        color: picker.appearance.text
    }
    ComboBox {
        id: box
        objectName: picker.objectName + "Box"
        Layout.fillWidth: true
        model: picker.choices
        currentIndex: picker.current
        font.pixelSize: picker.textSize
        focusPolicy: Qt.StrongFocus
        Accessible.name: picker.title
        onActivated: index => picker.chosen(index)
        delegate: ChoiceEntry { comboBox: box }
        contentItem: ChoiceText { comboBox: box }
        // The window's play / pause takes Space; the list opens on the release of Enter (the
        // box itself would close it again there).
        Keys.onSpacePressed: event => event.accepted = true
        Keys.onReleased: event => {
            const enter = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
            if (enter && !box.popup.visible) {
                box.popup.open()
                event.accepted = true
                return
            }
            event.accepted = event.key === Qt.Key_Space
        }

        FocusRing {
            shown: box.visualFocus
            radius: Theme.buttonRadius
        }
    }
}
