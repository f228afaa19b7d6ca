pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// A bordered button with an optional symbol before its text.
KeyButton {
    id: button
    required property AppearanceModel appearance
    property string glyph: ""
    property int textSize: Theme.linkTextSize

    padding: 8
    leftPadding: 12
    rightPadding: 12

    contentItem: RowLayout {
        spacing: 6
        Glyph {
            visible: button.glyph.length > 0
            Layout.preferredWidth: button.textSize + 2
            Layout.preferredHeight: button.textSize + 2
            name: button.glyph
            color: button.appearance.accent
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: button.text
            font.pixelSize: button.textSize
            color: button.appearance.text
        }
    }
    background: Rectangle {
        radius: Theme.buttonRadius
        color: button.pressed ? Theme.alpha(button.appearance.accent, 0.2)
                              : button.hovered ? Theme.alpha(button.appearance.accent, 0.1)
                                               : Theme.alpha(button.appearance.panel, 0.6)
        border.width: 1
        border.color: Theme.alpha(button.appearance.accent, 0.3)
    }
}
