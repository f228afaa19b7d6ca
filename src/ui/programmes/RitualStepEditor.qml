pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The card of one step of the ritual in the sheet: its number and name, moving it up or down
// and removing it, its intent, music and length, its musical movement and its noise/music
// balance. It writes only into its own step of the working copy.
Rectangle {
    id: card
    required property RitualEditorState editor
    required property AppearanceModel appearance
    required property var intentTitles
    required property var themeTitles
    // The row's values.
    required property int index
    required property string name
    required property string number
    required property int intent
    required property int theme
    required property int minutes
    required property string minutesText
    required property real character
    required property real balance
    required property string movementText
    required property string movementValue
    required property string balanceText
    required property bool canRemove

    implicitHeight: column.implicitHeight + 30
    radius: 12
    color: Qt.rgba(1, 1, 1, 0.035)

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 15
        spacing: 13

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Label {
                text: card.number
                font.pixelSize: 11
                font.family: "monospace"
                color: card.appearance.accent
            }
            NameField {
                objectName: "stepName" + card.index
                Layout.fillWidth: true
                appearance: card.appearance
                text: card.name
                placeholderText: "Название этапа"
                font.pixelSize: 13
                Accessible.name: "Название этапа " + card.number
                onTextEdited: card.editor.setStepName(card.index, text)
            }
            IconButton {
                objectName: "stepUp" + card.index
                Layout.preferredWidth: 26
                Layout.preferredHeight: 26
                glyph: "arrow.up"
                glyphSize: 13
                tint: card.appearance.muted
                tip: "Поднять этап"
                onClicked: card.editor.moveStepUp(card.index)
            }
            IconButton {
                objectName: "stepDown" + card.index
                Layout.preferredWidth: 26
                Layout.preferredHeight: 26
                glyph: "arrow.down"
                glyphSize: 13
                tint: card.appearance.muted
                tip: "Опустить этап"
                onClicked: card.editor.moveStepDown(card.index)
            }
            IconButton {
                objectName: "stepRemove" + card.index
                Layout.preferredWidth: 26
                Layout.preferredHeight: 26
                glyph: "minus.circle"
                glyphSize: 14
                tint: card.appearance.muted
                tip: "Убрать этап"
                enabled: card.canRemove
                opacity: enabled ? 1 : 0.35
                onClicked: card.editor.removeStep(card.index)
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            StylePicker {
                objectName: "stepIntent" + card.index
                implicitWidth: 110
                appearance: card.appearance
                model: card.intentTitles
                currentIndex: card.intent
                Accessible.name: "Режим"
                onActivated: index => card.editor.setStepIntent(card.index, index)
            }
            StylePicker {
                objectName: "stepTheme" + card.index
                Layout.fillWidth: true
                appearance: card.appearance
                model: card.themeTitles
                currentIndex: card.theme
                Accessible.name: "Музыка"
                // Only a new theme: choosing the one in place keeps the step's levels.
                onActivated: index => {
                    if (index !== card.theme) card.editor.setStepTheme(card.index, index)
                }
            }
            SpinBox {
                id: length
                objectName: "stepMinutes" + card.index
                implicitWidth: 110
                from: 1
                to: 180
                value: card.minutes
                editable: false
                focusPolicy: Qt.StrongFocus
                textFromValue: (value, locale) => value + " мин"
                Accessible.name: "Длина этапа"
                Accessible.description: card.minutesText
                onValueModified: card.editor.setStepMinutes(card.index, value)
                font.pixelSize: 11
                leftPadding: 26
                rightPadding: 26
                contentItem: Label {
                    text: length.textFromValue(length.value, length.locale)
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font: length.font
                    color: card.appearance.text
                }
                down.indicator: Glyph {
                    x: 7
                    y: (length.height - height) / 2
                    width: 12
                    height: 12
                    name: "minus.circle"
                    color: length.value > length.from ? card.appearance.accent : card.appearance.muted
                }
                up.indicator: Glyph {
                    x: length.width - width - 7
                    y: (length.height - height) / 2
                    width: 12
                    height: 12
                    name: "plus.circle"
                    color: length.value < length.to ? card.appearance.accent : card.appearance.muted
                }
                background: Rectangle {
                    implicitHeight: 32
                    radius: Theme.buttonRadius
                    color: Theme.alpha(card.appearance.accent, 0.07)
                    border.width: 1
                    border.color: Theme.alpha(card.appearance.accent, 0.25)
                    FocusRing {
                        shown: length.visualFocus
                        radius: parent.radius + 3
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 20
            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                spacing: 6
                Label {
                    objectName: "stepMovementText" + card.index
                    text: card.movementText
                    font.pixelSize: 9
                    color: card.appearance.muted
                }
                UnitSlider {
                    objectName: "stepMovement" + card.index
                    Layout.fillWidth: true
                    appearance: card.appearance
                    value: card.character
                    Accessible.name: "Движение музыки этапа"
                    Accessible.description: card.movementValue + ". Спокойнее — реже ноты и ритм. Живее — больше нот и ритма."
                    onMoved: card.editor.setStepMovement(card.index, value)
                }
                EdgeLabels {
                    Layout.fillWidth: true
                    appearance: card.appearance
                    leading: "Спокойнее"
                    trailing: "Живее"
                    size: 8
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                spacing: 6
                Label {
                    objectName: "stepBalanceText" + card.index
                    text: card.balanceText
                    font.pixelSize: 9
                    color: card.appearance.muted
                }
                UnitSlider {
                    objectName: "stepBalance" + card.index
                    Layout.fillWidth: true
                    appearance: card.appearance
                    value: card.balance
                    Accessible.name: "Баланс этапа"
                    Accessible.description: card.balanceText
                    onMoved: card.editor.setStepBalance(card.index, value)
                }
            }
        }

        Label {
            Layout.fillWidth: true
            text: "Реже ноты и ритм ↔ больше нот и ритма"
            font.pixelSize: 9
            color: card.appearance.muted
        }
    }
}
