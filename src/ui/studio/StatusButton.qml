pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// A one-line status of the top bar that leads to what it describes.
KeyButton {
    id: button
    required property AppearanceModel appearance

    Accessible.name: text
    contentItem: Label {
        text: button.text
        textFormat: Text.PlainText
        font.pixelSize: 10
        maximumLineCount: 1
        elide: Text.ElideRight
        color: button.appearance.accent
    }
    background: Item {}
}
