pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// A bordered button of the station studio, filled with the accent when `prominent`.
KeyButton {
    id: button
    required property AppearanceModel appearance
    property bool prominent: false
    property string glyph: ""

    // Disabled, the whole button dims: text and frame alike.
    opacity: enabled ? 1 : Theme.disabledOpacity
    padding: 8
    leftPadding: 14
    rightPadding: 14
    Accessible.role: Accessible.Button
    Accessible.name: text

    contentItem: RowLayout {
        spacing: 6
        Glyph {
            visible: button.glyph.length > 0
            Layout.preferredWidth: 14
            Layout.preferredHeight: 14
            name: button.glyph
            color: button.prominent ? button.appearance.background : button.appearance.accent
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: button.text
            font.pixelSize: Theme.linkTextSize
            font.weight: button.prominent ? Font.DemiBold : Font.Normal
            color: button.prominent ? button.appearance.background : button.appearance.text
        }
    }
    background: Rectangle {
        radius: Theme.buttonRadius
        color: button.prominent
               ? (button.pressed ? Qt.darker(button.appearance.accent, 1.2) : button.appearance.accent)
               : button.pressed ? Theme.alpha(button.appearance.accent, 0.2)
                                : button.hovered ? Theme.alpha(button.appearance.accent, 0.1)
                                                 : Theme.alpha(button.appearance.panel, 0.6)
        border.width: 1
        border.color: Theme.alpha(button.appearance.accent, 0.35)
    }
}
