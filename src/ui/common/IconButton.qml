pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Selvo

// A symbol without button chrome, with a tooltip.
KeyButton {
    id: button
    required property string glyph
    property color tint: "white"
    property int glyphSize: 16
    property string tip: ""
    // A popover this button opens hides the tooltip while it shows.
    property bool tipSuppressed: false

    ToolTip.visible: tip.length > 0 && hovered && !tipSuppressed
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
