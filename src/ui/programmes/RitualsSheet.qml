pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The rituals sheet: the library on the left (built-in rituals, then the saved ones), the
// working copy on the right with the running ritual's panel above it. Saving and starting
// keep the sheet open; Escape or the close button close it, and a running ritual goes on.
Popup {
    id: sheet
    required property RitualsModel model
    required property AppearanceModel appearance
    readonly property RitualEditorState editor: model.editor

    modal: true
    dim: true
    closePolicy: Popup.CloseOnEscape
    focus: true
    anchors.centerIn: parent
    width: Math.min(870, parent ? parent.width - 40 : 870)
    height: Math.min(730, parent ? parent.height - 40 : 730)
    padding: 0

    // Space keeps playing and pausing here, as everywhere but in a text field.
    Shortcut {
        sequences: ["Space"]
        enabled: sheet.opened
        onActivated: sheet.model.togglePlay()
    }

    background: Rectangle {
        color: sheet.appearance.background
        radius: Theme.popupRadius
        border.width: 1
        border.color: Theme.alpha(sheet.appearance.accent, 0.15)
    }

    // A ritual of the library: its name and length, lit while its copy is being edited.
    component LibraryEntry: KeyButton {
        id: entry
        required property var modelData
        required property int index
        readonly property bool edited: modelData.id === sheet.editor.id
        Layout.fillWidth: true
        padding: 12
        ringRadius: 13
        Accessible.name: modelData.name + ". " + modelData.detail
        Accessible.checkable: true
        Accessible.checked: edited
        contentItem: ColumnLayout {
            spacing: 7
            Label {
                Layout.fillWidth: true
                text: entry.modelData.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 12
                color: sheet.appearance.text
            }
            Label {
                Layout.fillWidth: true
                text: entry.modelData.detail
                font.pixelSize: 9
                color: sheet.appearance.muted
            }
        }
        background: Rectangle {
            radius: 10
            color: entry.edited ? Theme.alpha(sheet.appearance.accent, 0.1)
                                : Qt.rgba(1, 1, 1, entry.hovered ? 0.05 : 0.025)
            // The fill alone sets the lit entry apart by far less than 3:1.
            border.width: entry.edited ? 1 : 0
            border.color: sheet.appearance.accent
        }
    }

    component Caption: Label {
        font.pixelSize: 9
        font.letterSpacing: 1.5
        color: sheet.appearance.muted
    }

    // The one filled button of the sheet.
    component ProminentButton: KeyButton {
        id: prominent
        property string glyph: ""
        padding: 8
        leftPadding: 14
        rightPadding: 14
        Accessible.name: text
        opacity: enabled ? 1 : Theme.disabledOpacity
        contentItem: RowLayout {
            spacing: 6
            Glyph {
                visible: prominent.glyph.length > 0
                Layout.preferredWidth: 11
                Layout.preferredHeight: 11
                name: prominent.glyph
                color: sheet.appearance.background
            }
            Label {
                text: prominent.text
                font.pixelSize: Theme.linkTextSize
                font.weight: Font.Medium
                color: sheet.appearance.background
            }
        }
        background: Rectangle {
            radius: Theme.buttonRadius
            color: prominent.pressed ? Qt.darker(sheet.appearance.accent, 1.2) : sheet.appearance.accent
        }
    }

    contentItem: ColumnLayout {
        spacing: 0
        // The sheet's palette follows the theme in force; its content, left to itself, would
        // keep the colours the sheet had when it opened.
        palette: sheet.palette

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 24
            spacing: 12
            ColumnLayout {
                spacing: 7
                Label {
                    text: "Ритуалы"
                    font.pixelSize: 26
                    font.weight: Font.Light
                    color: sheet.appearance.text
                }
                Label {
                    text: "Твой день — в своём ритме"
                    font.pixelSize: 11
                    color: sheet.appearance.muted
                }
            }
            Item { Layout.fillWidth: true }
            LinkButton {
                objectName: "newRitual"
                appearance: sheet.appearance
                glyph: "plus"
                text: "Новый"
                onClicked: sheet.model.newRitual()
            }
            IconButton {
                objectName: "closeRituals"
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24
                glyph: "xmark"
                glyphSize: 13
                tint: sheet.appearance.muted
                tip: "Закрыть ритуалы"
                onClicked: sheet.close()
            }
        }
        Hairline {}

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            ScrollArea {
                objectName: "ritualLibrary"
                Layout.preferredWidth: 218
                Layout.fillHeight: true
                horizontalPadding: 20
                verticalPadding: 20
                spacing: 13

                Caption { text: "ГОТОВЫЕ" }
                Repeater {
                    model: sheet.model.builtIns
                    delegate: LibraryEntry {
                        objectName: "builtInRitual" + index
                        onClicked: sheet.model.loadBuiltIn(index)
                    }
                }
                Caption {
                    Layout.topMargin: 18
                    text: "МОИ"
                }
                Label {
                    objectName: "customRitualsHint"
                    Layout.fillWidth: true
                    visible: sheet.model.customs.length === 0
                    text: "Сохрани собственную последовательность этапов."
                    wrapMode: Text.WordWrap
                    lineHeight: 1.3
                    font.pixelSize: 11
                    color: sheet.appearance.muted
                }
                Repeater {
                    model: sheet.model.customs
                    delegate: LibraryEntry {
                        objectName: "customRitual" + index
                        onClicked: sheet.model.loadCustom(index)
                    }
                }
                Item { Layout.fillHeight: true }
            }
            Hairline { vertical: true }

            ScrollArea {
                objectName: "ritualEditor"
                Layout.fillWidth: true
                Layout.fillHeight: true
                horizontalPadding: 24
                verticalPadding: 24
                spacing: 20
                indicators: true

                Rectangle {
                    objectName: "ritualRunPanel"
                    Layout.fillWidth: true
                    visible: sheet.model.running
                    implicitHeight: runColumn.implicitHeight + 32
                    radius: 12
                    color: Theme.alpha(sheet.appearance.accent, 0.09)
                    ColumnLayout {
                        id: runColumn
                        anchors.fill: parent
                        anchors.margins: 16
                        spacing: 10
                        RowLayout {
                            Layout.fillWidth: true
                            Label {
                                Layout.fillWidth: true
                                text: sheet.model.runName
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: 16
                                font.weight: Font.Light
                                color: sheet.appearance.text
                            }
                            Label {
                                objectName: "ritualRunRemaining"
                                text: sheet.model.runRemaining
                                font.pixelSize: 13
                                color: sheet.appearance.text
                            }
                        }
                        Label {
                            objectName: "ritualRunStep"
                            Layout.fillWidth: true
                            text: sheet.model.runStep
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: 11
                            color: sheet.appearance.accent
                        }
                        ProgressBar {
                            Layout.fillWidth: true
                            from: 0
                            to: 1
                            value: sheet.model.runProgress
                            Accessible.name: "Ход ритуала"
                            background: Rectangle {
                                implicitHeight: 4
                                radius: 2
                                color: Theme.alpha(sheet.appearance.muted, 0.25)
                            }
                            contentItem: Item {
                                implicitHeight: 4
                                Rectangle {
                                    width: parent.width * sheet.model.runProgress
                                    height: parent.height
                                    radius: 2
                                    color: sheet.appearance.accent
                                }
                            }
                        }
                        RowLayout {
                            spacing: 8
                            LinkButton {
                                objectName: "ritualPause"
                                appearance: sheet.appearance
                                text: sheet.model.pauseTitle
                                textSize: 11
                                onClicked: sheet.model.togglePlay()
                            }
                            LinkButton {
                                objectName: "ritualNextStep"
                                appearance: sheet.appearance
                                text: "Следующий этап"
                                textSize: 11
                                onClicked: sheet.model.skipStep()
                            }
                            LinkButton {
                                objectName: "ritualEnd"
                                appearance: sheet.appearance
                                text: "Завершить"
                                textSize: 11
                                onClicked: sheet.model.endRitual()
                            }
                        }
                    }
                }

                NameField {
                    objectName: "ritualName"
                    Layout.fillWidth: true
                    appearance: sheet.appearance
                    text: sheet.editor.name
                    placeholderText: "Название ритуала"
                    font.pixelSize: 20
                    font.weight: Font.Light
                    onTextEdited: sheet.editor.name = text
                }
                Label {
                    objectName: "ritualSummary"
                    Layout.fillWidth: true
                    text: sheet.model.summary
                    font.pixelSize: 10
                    color: sheet.appearance.muted
                }

                Repeater {
                    model: sheet.editor
                    delegate: RitualStepEditor {
                        objectName: "stepCard" + index
                        Layout.fillWidth: true
                        editor: sheet.editor
                        appearance: sheet.appearance
                        intentTitles: sheet.model.intentTitles
                        themeTitles: sheet.model.themeTitles
                    }
                }

                LinkButton {
                    objectName: "addCurrentMix"
                    appearance: sheet.appearance
                    glyph: "plus.circle"
                    text: "Добавить текущий микс"
                    enabled: sheet.model.canAdd
                    opacity: enabled ? 1 : Theme.disabledOpacity
                    onClicked: sheet.model.addCurrent()
                }
                RowLayout {
                    Layout.fillWidth: true
                    LinkButton {
                        objectName: "saveRitual"
                        appearance: sheet.appearance
                        text: "Сохранить мой ритуал"
                        enabled: sheet.model.valid
                        opacity: enabled ? 1 : Theme.disabledOpacity
                        onClicked: sheet.model.save()
                    }
                    Item { Layout.fillWidth: true }
                    ProminentButton {
                        objectName: "startRitual"
                        glyph: "play.fill"
                        text: "Начать ритуал"
                        enabled: sheet.model.valid
                        onClicked: sheet.model.start()
                    }
                }
                Label {
                    objectName: "ritualProblem"
                    Layout.fillWidth: true
                    visible: text.length > 0
                    text: sheet.model.problem
                    wrapMode: Text.WordWrap
                    font.pixelSize: 11
                    color: "#ff9f0a"
                }
                Label {
                    Layout.fillWidth: true
                    text: "На паузе время не идёт. После последнего этапа звук плавно затихает, затем возвращается твой предыдущий микс. Запуск заменяет текущий таймер или путешествие."
                    wrapMode: Text.WordWrap
                    lineHeight: 1.3
                    font.pixelSize: 10
                    color: sheet.appearance.muted
                }
                // What the few rows of a short ritual leave free stays below them.
                Item { Layout.fillHeight: true }
            }
        }
    }
}
