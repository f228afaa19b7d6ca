pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The selected night's phases from one source: the picker, the chart, the sleep total and the
// time per stage; an explanatory card when no source recorded the night.
ColumnLayout {
    id: phases
    required property SleepWindowModel model

    spacing: 13

    RowLayout {
        spacing: 7
        Glyph {
            Layout.preferredWidth: 14
            Layout.preferredHeight: 14
            name: "chart.xyaxis.line"
            color: Theme.sleepText
        }
        Label {
            text: "Фазы сна"
            font.pixelSize: 14
            color: Theme.sleepText
        }
    }

    Rectangle {
        objectName: "phasesEmpty"
        visible: phases.model.sources.length === 0
        Layout.fillWidth: true
        implicitHeight: emptyColumn.implicitHeight + 36
        radius: 12
        color: Theme.alpha("white", 0.035)
        ColumnLayout {
            id: emptyColumn
            anchors.fill: parent
            anchors.margins: 18
            spacing: 10
            Label {
                text: "Пока нет данных о фазах"
                font.pixelSize: 15
                font.weight: Font.Light
                color: Theme.sleepText
            }
            Label {
                Layout.fillWidth: true
                text: "Импортируй записи Apple Health. Прослушивание звука и ручной дневник не определяют лёгкий, глубокий сон или REM."
                wrapMode: Text.WordWrap
                font.pixelSize: 11
                lineHeight: 15
                lineHeightMode: Text.FixedHeight
                color: Theme.sleepSecondary
            }
        }
    }

    ColumnLayout {
        visible: phases.model.sources.length > 0
        Layout.fillWidth: true
        spacing: 13

        RowLayout {
            spacing: 10
            Label {
                text: "Источник"
                font.pixelSize: 11
                color: Theme.sleepText
            }
            ComboBox {
                id: picker
                objectName: "sourcePicker"
                Layout.preferredWidth: 220
                focusPolicy: Qt.StrongFocus
                model: phases.model.sources
                currentIndex: phases.model.sources.indexOf(phases.model.source)
                font.pixelSize: 11
                Accessible.name: "Источник"
                onActivated: index => phases.model.chooseSource(textAt(index))
                delegate: ChoiceEntry { comboBox: picker }
                contentItem: ChoiceText { comboBox: picker }
            }
        }
        Label {
            text: "Из Apple Health · источники показываются отдельно"
            font.pixelSize: 9
            color: Theme.sleepSecondary
        }
        SleepPhaseChart {
            objectName: "phaseChart"
            Layout.fillWidth: true
            Layout.preferredHeight: 190
            chart: phases.model.chart
            startLabel: phases.model.chartStart
            endLabel: phases.model.chartEnd
            textColor: Theme.sleepSecondary
            Accessible.role: Accessible.Chart
            Accessible.name: "График фаз из выбранного источника Apple Health"
        }
        RowLayout {
            Layout.fillWidth: true
            Label {
                text: "Сон по данным источника"
                font.pixelSize: 12
                color: Theme.sleepText
            }
            Item { Layout.fillWidth: true }
            Label {
                objectName: "sleepTotal"
                text: phases.model.sleepTotal
                font.pixelSize: 12
                color: Theme.sleepAccent
            }
        }
        Repeater {
            model: phases.model.legend
            delegate: RowLayout {
                id: row
                required property var modelData
                Layout.fillWidth: true
                spacing: 7
                Rectangle {
                    width: 6
                    height: 6
                    radius: 3
                    color: row.modelData.color
                }
                Label {
                    text: row.modelData.label
                    font.pixelSize: 10
                    color: Theme.sleepSecondary
                }
                Item { Layout.fillWidth: true }
                Label {
                    text: row.modelData.total
                    font.pixelSize: 10
                    color: Theme.sleepSecondary
                }
            }
        }
        Label {
            Layout.fillWidth: true
            text: "Пробелы на графике — нет данных. Без записанных фаз показывается «Сон без фаз» или «В постели»."
            wrapMode: Text.WordWrap
            font.pixelSize: 9
            color: Theme.sleepSecondary
        }
    }
}
