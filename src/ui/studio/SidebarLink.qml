pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// A quiet link of the sidebar: a symbol and a text in the muted colour.
KeyButton {
    id: link
    required property AppearanceModel appearance
    required property string glyph

    Accessible.name: text
    contentItem: RowLayout {
        spacing: 6
        Glyph {
            Layout.preferredWidth: 12
            Layout.preferredHeight: 12
            name: link.glyph
            color: link.appearance.muted
        }
        Label {
            text: link.text
            font.pixelSize: 11
            color: link.hovered ? link.appearance.text : link.appearance.muted
        }
    }
    background: Item {}
}
