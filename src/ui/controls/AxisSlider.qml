pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// One character axis of a layer: its title and word, the slider, the words at both ends.
ColumnLayout {
    id: axis
    required property AppearanceModel appearance
    required property string title
    required property string word
    required property string low
    required property string high
    required property real value
    // What the screen reader hears.
    required property string name
    required property string valueText
    required property string hint
    // Every step, from the pointer, the arrows or the wheel.
    signal moved(real value)
    // The pointer let the slider go, or one key step was made.
    signal editEnded()

    spacing: 5

    RowLayout {
        Layout.fillWidth: true
        Label {
            Layout.fillWidth: true
            text: axis.title
            font.pixelSize: 10
            color: axis.appearance.text
        }
        Label {
            text: axis.word
            font.pixelSize: 10
            color: axis.appearance.muted
        }
    }
    UnitSlider {
        objectName: axis.objectName + "Control"
        Layout.fillWidth: true
        appearance: axis.appearance
        value: axis.value
        Accessible.name: axis.name
        Accessible.description: axis.valueText + ". " + axis.hint
        onMoved: {
            axis.moved(value)
            if (!pressed)
                axis.editEnded()
        }
        onPressedChanged: if (!pressed) axis.editEnded()
    }
    EdgeLabels {
        Layout.fillWidth: true
        appearance: axis.appearance
        leading: axis.low
        trailing: axis.high
        size: 9
    }
}
