pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The selected night's diary nights (notes selectable) and the sleep scene's listening records.
ColumnLayout {
    id: lists
    required property SleepWindowModel model

    spacing: 22

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 12
        SleepDivider {}
        RowLayout {
            spacing: 7
            Glyph {
                Layout.preferredWidth: 13
                Layout.preferredHeight: 13
                name: "pencil.line"
                color: Theme.sleepText
            }
            Label {
                text: "Дневник · вручную"
                font.pixelSize: 13
                color: Theme.sleepText
            }
        }
        Label {
            visible: lists.model.diary.length === 0
            text: "Для этой ночи ещё нет заметки."
            font.pixelSize: 11
            color: Theme.sleepSecondary
        }
        Repeater {
            model: lists.model.diary
            delegate: ColumnLayout {
                id: entry
                required property var modelData
                Layout.fillWidth: true
                spacing: 6
                Label {
                    text: entry.modelData.line
                    font.pixelSize: 11
                    color: Theme.sleepText
                }
                TextEdit {
                    visible: entry.modelData.note.length > 0
                    Layout.fillWidth: true
                    text: entry.modelData.note
                    readOnly: true
                    selectByMouse: true
                    selectByKeyboard: true
                    activeFocusOnTab: true
                    wrapMode: Text.Wrap
                    font.pixelSize: 11
                    color: Theme.sleepSecondary
                    selectionColor: Theme.alpha(Theme.sleepAccent, 0.5)
                    selectedTextColor: Theme.sleepText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 12
        SleepDivider {}
        RowLayout {
            spacing: 7
            Glyph {
                Layout.preferredWidth: 13
                Layout.preferredHeight: 13
                name: "waveform"
                color: Theme.sleepText
            }
            Label {
                text: "Сеансы звука «Сон»"
                font.pixelSize: 13
                color: Theme.sleepText
            }
        }
        Label {
            Layout.fillWidth: true
            text: "Это время воспроизведения, а не измеренная длительность сна."
            wrapMode: Text.WordWrap
            font.pixelSize: 10
            color: Theme.sleepSecondary
        }
        Label {
            visible: lists.model.listening.length === 0
            text: "Нет сеансов для этой ночи."
            font.pixelSize: 11
            color: Theme.sleepSecondary
        }
        Repeater {
            model: lists.model.listening
            delegate: RowLayout {
                id: session
                required property var modelData
                readonly property color ink: modelData.active ? Theme.sleepAccent
                                                              : Theme.sleepSecondary
                Layout.fillWidth: true
                Label {
                    text: session.modelData.line
                    font.pixelSize: 11
                    color: session.ink
                }
                Item { Layout.fillWidth: true }
                Label {
                    text: session.modelData.duration
                    font.pixelSize: 11
                    color: session.ink
                }
            }
        }
    }
}
