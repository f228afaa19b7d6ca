pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The journeys page: while a journey runs its panel (time left, progress, cue, pause or
// resume, end), the length of the next journey, and one card per journey with its start
// button. Starting replaces whatever programme runs.
ColumnLayout {
    id: page
    required property JourneyControlsModel model
    required property AppearanceModel appearance

    spacing: 18

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 9
        Label {
            text: "Звуковые путешествия"
            font.pixelSize: 17
            font.weight: Font.Light
            color: page.appearance.text
        }
        Label {
            Layout.fillWidth: true
            text: "Пять оригинальных музыкальных сцен с плавным началом и завершением. Выбирай по характеру звучания."
            wrapMode: Text.WordWrap
            font.pixelSize: 10
            color: page.appearance.muted
        }
        Label {
            Layout.fillWidth: true
            text: "Дополнительный звуковой слой рассчитан на стереонаушники. Ощущения индивидуальны — выбирай комфортное звучание."
            wrapMode: Text.WordWrap
            font.pixelSize: 10
            color: page.appearance.muted
        }
    }

    Rectangle {
        objectName: "journeyPanel"
        Layout.fillWidth: true
        visible: page.model.running
        implicitHeight: panel.implicitHeight + 28
        radius: 12
        color: Theme.alpha(page.appearance.accent, 0.08)
        ColumnLayout {
            id: panel
            anchors.fill: parent
            anchors.margins: 14
            spacing: 12
            RowLayout {
                Layout.fillWidth: true
                Label {
                    Layout.fillWidth: true
                    text: page.model.title
                    elide: Text.ElideRight
                    font.pixelSize: 16
                    font.weight: Font.Light
                    color: page.appearance.text
                }
                Label {
                    objectName: "journeyRemaining"
                    text: page.model.remainingText
                    font.pixelSize: 13
                    color: page.appearance.text
                }
            }
            Label {
                text: "Твоя музыкальная пауза"
                font.pixelSize: 11
                color: page.appearance.accent
            }
            ProgressBar {
                objectName: "journeyProgress"
                Layout.fillWidth: true
                from: 0
                to: 1
                value: page.model.progress
                Accessible.name: "Ход путешествия"
                background: Rectangle {
                    implicitHeight: 4
                    radius: 2
                    color: Theme.alpha(page.appearance.muted, 0.25)
                }
                contentItem: Item {
                    implicitHeight: 4
                    Rectangle {
                        width: parent.width * page.model.progress
                        height: parent.height
                        radius: 2
                        color: page.appearance.accent
                    }
                }
            }
            Label {
                objectName: "journeyCue"
                Layout.fillWidth: true
                text: page.model.cue
                wrapMode: Text.WordWrap
                lineHeight: 1.3
                font.pixelSize: 11
                color: page.appearance.text
            }
            RowLayout {
                spacing: 8
                LinkButton {
                    objectName: "journeyPause"
                    appearance: page.appearance
                    text: page.model.pauseTitle
                    textSize: 11
                    onClicked: page.model.togglePlay()
                }
                LinkButton {
                    objectName: "journeyEnd"
                    appearance: page.appearance
                    text: "Завершить"
                    textSize: 11
                    onClicked: page.model.end()
                }
            }
            Label {
                Layout.fillWidth: true
                text: "После завершения вернётся предыдущий микс."
                wrapMode: Text.WordWrap
                font.pixelSize: 9
                color: page.appearance.muted
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Label {
            Layout.fillWidth: true
            text: "Длительность"
            font.pixelSize: 11
            color: page.appearance.text
        }
        StylePicker {
            objectName: "journeyMinutes"
            implicitWidth: 105
            appearance: page.appearance
            model: page.model.minuteTitles
            currentIndex: page.model.minutesIndex
            Accessible.name: "Длительность"
            onActivated: index => page.model.chooseMinutes(index)
        }
    }
    Label {
        Layout.fillWidth: true
        text: "Музыка меняется постепенно и мягко стихает к завершению. Пауза сохраняет позицию. Запуск заменяет текущий таймер."
        wrapMode: Text.WordWrap
        font.pixelSize: 9
        color: page.appearance.muted
    }

    Repeater {
        model: page.model.journeys
        delegate: Rectangle {
            id: card
            required property var modelData
            required property int index
            Layout.fillWidth: true
            implicitHeight: cardColumn.implicitHeight + 28
            radius: 12
            color: Qt.rgba(1, 1, 1, 0.025)
            ColumnLayout {
                id: cardColumn
                anchors.fill: parent
                anchors.margins: 14
                spacing: 10
                RowLayout {
                    Layout.fillWidth: true
                    Label {
                        Layout.fillWidth: true
                        text: card.modelData.title
                        font.pixelSize: 15
                        font.weight: Font.Medium
                        color: page.appearance.accent
                    }
                    Glyph {
                        Layout.preferredWidth: 13
                        Layout.preferredHeight: 13
                        name: "headphones"
                        color: page.appearance.muted
                    }
                }
                Label {
                    Layout.fillWidth: true
                    text: card.modelData.styleLine
                    font.pixelSize: 13
                    font.weight: Font.Light
                    color: page.appearance.text
                }
                Label {
                    Layout.fillWidth: true
                    text: card.modelData.description
                    wrapMode: Text.WordWrap
                    lineHeight: 1.2
                    font.pixelSize: 10
                    color: page.appearance.muted
                }
                Label {
                    Layout.fillWidth: true
                    text: card.modelData.hint
                    wrapMode: Text.WordWrap
                    lineHeight: 1.2
                    font.pixelSize: 10
                    color: page.appearance.text
                }
                LinkButton {
                    objectName: "startJourney" + card.index
                    appearance: page.appearance
                    text: page.model.startTitle
                    textSize: 11
                    Accessible.name: page.model.startTitle + ": " + card.modelData.title
                    onClicked: page.model.start(card.index)
                }
            }
        }
    }

    Label {
        Layout.fillWidth: true
        text: "Используй стереонаушники. Голосового сопровождения в этих сценах нет; подсказки появляются на экране."
        wrapMode: Text.WordWrap
        font.pixelSize: 10
        color: page.appearance.muted
    }
}
