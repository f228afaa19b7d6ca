pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// A moment of the local clock: the day with its two steps, then the hour and the minute.
ColumnLayout {
    id: field
    required property SleepDateTime value
    required property string label

    spacing: 6

    Label {
        text: field.label
        font.pixelSize: 11
        color: Theme.sleepSecondary
    }
    RowLayout {
        spacing: 6
        SleepIconButton {
            glyph: "chevron.left"
            tip: "На день раньше"
            onClicked: field.value.stepDay(-1)
        }
        Label {
            Layout.preferredWidth: 120
            horizontalAlignment: Text.AlignHCenter
            text: field.value.dateText
            font.pixelSize: 12
            color: Theme.sleepText
            Accessible.name: field.label + ": " + field.value.accessibleText
        }
        SleepIconButton {
            glyph: "chevron.right"
            tip: "На день позже"
            onClicked: field.value.stepDay(1)
        }
        Item { Layout.preferredWidth: 4 }
        SpinBox {
            id: hours
            objectName: field.objectName + "Hour"
            Layout.preferredWidth: 100
            from: 0
            to: 23
            editable: true
            value: field.value.hour
            font.pixelSize: 12
            Accessible.name: field.label + ", часы"
            textFromValue: (v) => String(v).padStart(2, "0")
            onValueModified: field.value.hour = value
        }
        Label {
            text: ":"
            color: Theme.sleepText
        }
        SpinBox {
            id: minutes
            objectName: field.objectName + "Minute"
            Layout.preferredWidth: 100
            from: 0
            to: 59
            editable: true
            value: field.value.minute
            font.pixelSize: 12
            Accessible.name: field.label + ", минуты"
            textFromValue: (v) => String(v).padStart(2, "0")
            onValueModified: field.value.minute = value
        }
    }
}
