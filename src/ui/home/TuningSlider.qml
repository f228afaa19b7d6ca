pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// One titled slider of the tuning drawer with the words at both ends.
ColumnLayout {
    id: column
    required property AppearanceModel appearance
    required property string title
    required property string low
    required property string high
    required property real value
    // Every step, from the pointer, the arrows or the wheel.
    signal moved(real value)

    spacing: 6

    Label {
        Layout.fillWidth: true
        text: column.title
        font.pixelSize: 13
        font.weight: Font.Medium
        color: column.appearance.text
    }
    UnitSlider {
        objectName: column.objectName + "Control"
        Layout.fillWidth: true
        appearance: column.appearance
        value: column.value
        Accessible.name: column.title
        Accessible.description: column.low + " — " + column.high
        onMoved: column.moved(value)
    }
    EdgeLabels {
        Layout.fillWidth: true
        appearance: column.appearance
        leading: column.low
        trailing: column.high
        size: 10
    }
}
