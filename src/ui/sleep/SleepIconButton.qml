pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Selvo

// A symbol without button chrome, with a tooltip.
KeyButton {
    id: button
    required property string glyph
    property color tint: Theme.sleepSecondary
    property int glyphSize: 12
    property string tip: ""

    implicitWidth: 24
    implicitHeight: 24
    ToolTip.visible: tip.length > 0 && hovered
    ToolTip.text: tip
    Accessible.name: tip

    contentItem: Item {
        Glyph {
            anchors.centerIn: parent
            width: button.glyphSize
            height: button.glyphSize
            name: button.glyph
            color: button.tint
            opacity: button.pressed ? 0.6 : button.hovered ? 1 : 0.85
        }
    }
    background: Item {}
}
