pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// A captioned slider over a range: the title and the formatted read-out above, the slider
// below. The arrows move it by `step`.
ColumnLayout {
    id: row
    required property AppearanceModel appearance
    required property string title
    required property string valueText
    required property real value
    property real from: 0
    property real to: 1
    property real step: 0.1
    // Every step, from the pointer, the arrows or the wheel.
    signal moved(real value)

    spacing: 7

    RowLayout {
        Layout.fillWidth: true
        Label {
            Layout.fillWidth: true
            text: row.title
            font.pixelSize: 10
            color: row.appearance.muted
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
        from: row.from
        to: row.to
        stepSize: row.step
        trackHeight: 2
        handleSize: 10
        value: row.value
        Accessible.name: row.title
        onMoved: row.moved(value)
    }
}
