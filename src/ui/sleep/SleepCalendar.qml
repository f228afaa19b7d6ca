pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The month calendar of the sleep window: Monday first, one cell per morning with its two dots
// (sleep or diary, sound), the selected day filled and today ringed.
ColumnLayout {
    id: calendar
    required property SleepWindowModel model

    spacing: 16

    RowLayout {
        Layout.fillWidth: true
        SleepIconButton {
            objectName: "previousMonth"
            glyph: "chevron.left"
            tip: "Предыдущий месяц"
            onClicked: calendar.model.moveMonth(-1)
        }
        Item { Layout.fillWidth: true }
        Label {
            objectName: "monthTitle"
            text: calendar.model.monthTitle
            font.pixelSize: 13
            color: Theme.sleepText
        }
        Item { Layout.fillWidth: true }
        SleepIconButton {
            objectName: "nextMonth"
            glyph: "chevron.right"
            tip: "Следующий месяц"
            onClicked: calendar.model.moveMonth(1)
        }
    }

    GridLayout {
        Layout.fillWidth: true
        columns: 7
        columnSpacing: 3
        rowSpacing: 7

        Repeater {
            model: ["Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"]
            delegate: Label {
                required property string modelData
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                horizontalAlignment: Text.AlignHCenter
                text: modelData
                font.pixelSize: 9
                color: Theme.sleepSecondary
            }
        }

        Repeater {
            model: calendar.model.days
            delegate: Item {
                id: cell
                required property var modelData
                required property int index
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredHeight: 32

                KeyButton {
                    id: day
                    objectName: "day" + cell.modelData.day
                    anchors.fill: parent
                    visible: !cell.modelData.blank
                    ringRadius: 10
                    Accessible.name: cell.modelData.accessibleName ?? ""
                    onClicked: calendar.model.selectDay(cell.index)

                    contentItem: Column {
                        spacing: 5
                        topPadding: 5
                        Label {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: cell.modelData.day ?? ""
                            font.pixelSize: 12
                            color: cell.modelData.selected ? Theme.sleepText : Theme.sleepSecondary
                        }
                        Row {
                            anchors.horizontalCenter: parent.horizontalCenter
                            spacing: 3
                            Rectangle {
                                width: 3
                                height: 3
                                radius: 1.5
                                color: cell.modelData.sleep ? Theme.sleepAccent : "transparent"
                            }
                            Rectangle {
                                width: 3
                                height: 3
                                radius: 1.5
                                color: cell.modelData.listening ? Theme.sleepSecondary
                                                                : "transparent"
                            }
                        }
                    }
                    background: Rectangle {
                        radius: 7
                        color: cell.modelData.selected ? Theme.alpha(Theme.sleepAccent, 0.2)
                                                       : "transparent"
                        border.width: 1
                        border.color: cell.modelData.today ? Theme.alpha(Theme.sleepAccent, 0.6)
                                                           : "transparent"
                    }
                }
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        KeyButton {
            id: today
            objectName: "todayButton"
            text: "Сегодня"
            ringRadius: 7
            Accessible.name: text
            onClicked: calendar.model.selectToday()
            contentItem: Label {
                text: today.text
                font.pixelSize: 10
                color: Theme.sleepAccent
            }
            background: Item {}
        }
        Item { Layout.fillWidth: true }
        TextField {
            id: dateField
            objectName: "dateField"
            Layout.preferredWidth: 92
            Accessible.name: "Дата"
            text: calendar.model.selectedDateText
            inputMask: "99.99.9999"
            font.pixelSize: 11
            color: Theme.sleepText
            padding: 4
            background: Rectangle {
                radius: 5
                color: Theme.alpha("white", 0.06)
                border.width: dateField.activeFocus ? 2 : 1
                border.color: dateField.activeFocus ? Theme.focusRing : Theme.alpha("white", 0.12)
            }
            onEditingFinished: calendar.model.selectDate(text)
            // Typing replaces the binding; every change of the night shows its date again.
            Connections {
                target: calendar.model
                function onNightChanged() { dateField.text = calendar.model.selectedDateText }
            }
        }
    }
}
