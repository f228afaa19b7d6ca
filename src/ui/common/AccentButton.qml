pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// A filled button in the accent colour, for the one main action of a block.
KeyButton {
    id: button
    required property AppearanceModel appearance
    property string glyph: ""
    property int textSize: 12

    padding: 8
    leftPadding: 12
    rightPadding: 12

    contentItem: RowLayout {
        spacing: 6
        Item { Layout.fillWidth: true }
        Glyph {
            visible: button.glyph.length > 0
            Layout.preferredWidth: button.textSize + 2
            Layout.preferredHeight: button.textSize + 2
            name: button.glyph
            color: button.appearance.background
        }
        Label {
            text: button.text
            font.pixelSize: button.textSize
            font.weight: Font.Medium
            color: button.appearance.background
        }
        Item { Layout.fillWidth: true }
    }
    background: Rectangle {
        radius: Theme.buttonRadius
        color: button.pressed ? Qt.darker(button.appearance.accent, 1.2)
                              : button.hovered ? Qt.lighter(button.appearance.accent, 1.08)
                                               : button.appearance.accent
    }
}
