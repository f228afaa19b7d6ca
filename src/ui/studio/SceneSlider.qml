pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// One small slider of the scene block: a heading with its reading, the slider, and the words
// at both ends.
ColumnLayout {
    id: column
    required property AppearanceModel appearance
    required property string heading
    required property string reading
    required property string low
    required property string high
    required property real value
    required property string label
    required property string description
    // Every step, from the pointer, the arrows or the wheel.
    signal moved(real value)
    // The pointer let the slider go.
    signal released()

    spacing: 4

    EdgeLabels {
        Layout.fillWidth: true
        appearance: column.appearance
        leading: column.heading
        trailing: column.reading
        size: 8
    }
    UnitSlider {
        id: slider
        objectName: column.objectName + "Control"
        Layout.fillWidth: true
        appearance: column.appearance
        trackHeight: 2
        handleSize: 10
        topPadding: 2
        bottomPadding: 2
        value: column.value
        Accessible.name: column.label
        Accessible.description: column.description
        onMoved: column.moved(value)
        onPressedChanged: if (!pressed) column.released()
    }
    EdgeLabels {
        Layout.fillWidth: true
        appearance: column.appearance
        leading: column.low
        trailing: column.high
        size: 7
    }
}
