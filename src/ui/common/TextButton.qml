pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// A button drawn as text in the accent colour (or another tint), with an optional symbol before
// it.
KeyButton {
    id: button
    required property AppearanceModel appearance
    property string glyph: ""
    property int textSize: 12
    property color tint: appearance.accent

    Accessible.name: text
    contentItem: RowLayout {
        spacing: 6
        Glyph {
            visible: button.glyph.length > 0
            Layout.preferredWidth: button.textSize
            Layout.preferredHeight: button.textSize
            name: button.glyph
            color: button.tint
        }
        Label {
            text: button.text
            font.pixelSize: button.textSize
            color: button.tint
        }
    }
    background: Item {}
}
