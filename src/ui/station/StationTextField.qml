pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Selvo

// A one-line text of the station settings. Every keystroke is handed on at once, but while the
// field is being edited it keeps showing what was typed: the stored text is cleaned (no space
// at its end), and showing it mid-typing would swallow the space before the next word. The
// stored text returns when editing ends, or when it changes while the field is not edited.
NameField {
    id: field
    required property string stored
    signal edited(string text)

    property bool showing: false
    function show(value: string) {
        showing = true
        text = value
        showing = false
    }
    Component.onCompleted: show(stored)
    onStoredChanged: if (!activeFocus) show(stored)
    onActiveFocusChanged: if (!activeFocus) show(stored)
    onTextChanged: if (!showing) edited(text)

    font.pixelSize: Theme.summarySize
    background: Rectangle {
        radius: Theme.buttonRadius
        color: Theme.alpha(field.appearance.background, 0.5)
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? field.appearance.accent
                                        : Theme.alpha(field.appearance.accent, 0.3)
    }
}
