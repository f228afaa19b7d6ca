pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// A titled level: a symbol, the title (and a subtitle when there is one), the level in whole
// percent without a unit, and a slider from 0 to 1 below.
ColumnLayout {
    id: row
    required property AppearanceModel appearance
    required property string title
    property string subtitle: ""
    required property string glyph
    required property string valueText
    required property real value
    // Every step, from the pointer, the arrows or the wheel.
    signal moved(real value)

    spacing: 11

    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        Item {
            Layout.preferredWidth: 23
            Layout.preferredHeight: 17
            Glyph {
                anchors.centerIn: parent
                width: 17
                height: 17
                name: row.glyph
                color: Theme.alpha(row.appearance.accent, 0.7)
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Label {
                Layout.fillWidth: true
                text: row.title
                font.pixelSize: 12
                color: row.appearance.text
            }
            Label {
                Layout.fillWidth: true
                visible: row.subtitle.length > 0
                text: row.subtitle
                font.pixelSize: 9
                color: row.appearance.muted
            }
        }
        Label {
            objectName: row.objectName + "Text"
            text: row.valueText
            font.pixelSize: 10
            font.family: "monospace"
            color: row.appearance.muted
        }
    }
    UnitSlider {
        objectName: row.objectName + "Control"
        Layout.fillWidth: true
        appearance: row.appearance
        trackHeight: 2
        handleSize: 10
        value: row.value
        Accessible.name: row.title
        onMoved: row.moved(value)
    }
}
