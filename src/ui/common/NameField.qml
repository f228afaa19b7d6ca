pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Selvo

// A one-line name edited in place. While it is edited the text scrolls under the cursor as
// usual; otherwise the field shows the start of the name, ended by "…" when it is longer than
// the field (a text input would show wherever its cursor was last, often the end).
TextField {
    id: field
    required property AppearanceModel appearance
    // What the field shows while it is not edited.
    readonly property Text shown: shownName

    color: activeFocus ? appearance.text : "transparent"
    placeholderTextColor: appearance.muted
    selectionColor: appearance.accent
    selectedTextColor: appearance.background
    Accessible.name: placeholderText
    background: Rectangle {
        color: "transparent"
        radius: Theme.buttonRadius
        border.width: field.activeFocus ? 1 : 0
        border.color: field.appearance.accent
    }

    Text {
        id: shownName
        x: field.leftPadding
        y: field.topPadding
        width: field.width - field.leftPadding - field.rightPadding
        height: field.height - field.topPadding - field.bottomPadding
        visible: !field.activeFocus
        text: field.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: field.font
        color: field.appearance.text
        verticalAlignment: field.verticalAlignment
        horizontalAlignment: field.horizontalAlignment
    }
}
