pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Selvo

// A symbol without button chrome, with a tooltip.
AbstractButton {
    id: button
    required property string glyph
    property color tint: "white"
    property int glyphSize: 16
    property string tip: ""

    focusPolicy: Qt.NoFocus
    hoverEnabled: true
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
            opacity: button.pressed ? 0.6 : 1
        }
    }
    background: Item {}
}
