pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// "Добавить ночь": bedtime, wake-up time and a note, saved to the diary when the span is valid.
SleepSheet {
    id: sheet
    required property ManualNightModel form

    width: Math.min(Theme.manualSheetWidth, parent ? parent.width - 40 : Theme.manualSheetWidth)
    // In a short window the form scrolls inside the sheet.
    height: Math.min(implicitHeight, parent ? parent.height - 40 : implicitHeight)
    padding: 28
    fill: Theme.sleepPanel
    edge: Theme.alpha(Theme.sleepAccent, 0.2)

    onClosed: form.cancel()

    contentItem: ScrollArea {
        implicitHeight: naturalHeight
        spacing: 20
        indicators: true
        Label {
            text: "Добавить ночь"
            font.pixelSize: 22
            font.weight: Font.Light
            color: Theme.sleepText
        }
        Label {
            Layout.fillWidth: true
            text: "Твоя запись в дневнике. Фазы сна вручную не назначаются."
            wrapMode: Text.WordWrap
            font.pixelSize: 11
            color: Theme.sleepSecondary
        }
        SleepDateTimeField {
            objectName: "bedtime"
            label: "Лёг / легла"
            value: sheet.form.start
        }
        SleepDateTimeField {
            objectName: "wakeUp"
            label: "Проснулся / проснулась"
            value: sheet.form.end
        }
        ScrollView {
            Layout.fillWidth: true
            // Three to six lines, then it scrolls.
            Layout.preferredHeight: Math.min(Math.max(note.implicitHeight, 3 * 17 + 12), 6 * 17 + 12)
            TextArea {
                id: note
                objectName: "note"
                placeholderText: "Заметка: как спалось?"
                placeholderTextColor: Theme.sleepSecondary
                text: sheet.form.note
                wrapMode: TextEdit.Wrap
                font.pixelSize: 12
                color: Theme.sleepText
                Accessible.name: placeholderText
                background: Rectangle {
                    radius: 6
                    color: Theme.alpha("white", 0.05)
                    border.width: note.activeFocus ? 2 : 1
                    border.color: note.activeFocus ? Theme.focusRing : Theme.alpha("white", 0.15)
                }
                onTextChanged: sheet.form.note = text
            }
        }
        Label {
            objectName: "manualWarning"
            visible: !sheet.form.valid
            Layout.fillWidth: true
            text: "Проверь даты: конец должен быть позже начала, длительность — не больше 48 часов."
            wrapMode: Text.WordWrap
            font.pixelSize: 11
            color: Theme.sleepWarning
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Item { Layout.fillWidth: true }
            SleepButton {
                objectName: "manualCancel"
                text: "Отмена"
                onClicked: sheet.close()
            }
            SleepButton {
                objectName: "manualSave"
                text: "Сохранить"
                prominent: true
                enabled: sheet.form.valid
                onClicked: sheet.form.save()
            }
        }
    }
}
