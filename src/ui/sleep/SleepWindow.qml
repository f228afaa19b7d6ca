pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The sleep window, a sheet over the main window: the calendar and how the data arrive at the
// left, the selected night's phases, diary and listening at the right, the store's message at
// the bottom, the manual-night sheet on top. Always dark.
SleepSheet {
    id: sheet
    required property SleepWindowModel model

    width: Math.min(Theme.sleepWidth, parent ? parent.width : Theme.sleepWidth)
    height: Math.min(Theme.sleepHeight, parent ? parent.height : Theme.sleepHeight)
    padding: 0

    contentItem: ColumnLayout {
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 26
            spacing: 12

            ColumnLayout {
                spacing: 7
                RowLayout {
                    spacing: 9
                    Glyph {
                        Layout.preferredWidth: 24
                        Layout.preferredHeight: 24
                        name: "moon.stars"
                        color: Theme.sleepAccent
                    }
                    Label {
                        text: "Твои ночи"
                        font.pixelSize: 25
                        font.weight: Font.Light
                        color: Theme.sleepText
                    }
                }
                Label {
                    text: "Сон, фазы и календарь"
                    font.pixelSize: 11
                    color: Theme.sleepSecondary
                }
            }
            Item { Layout.fillWidth: true }
            RowLayout {
                visible: sheet.model.importing
                spacing: 8
                ProgressBar {
                    objectName: "importProgress"
                    Layout.preferredWidth: 70
                    from: 0
                    to: 1
                    value: sheet.model.importProgress
                    indeterminate: sheet.model.importProgress <= 0
                }
                Label {
                    text: "Читаем записи сна…"
                    font.pixelSize: 10
                    color: Theme.sleepSecondary
                }
            }
            SleepButton {
                objectName: "importButton"
                text: "Импорт Apple Health"
                enabled: !sheet.model.importing
                onClicked: sheet.model.openImport()
            }
            SleepButton {
                objectName: "addNightButton"
                text: "Добавить ночь"
                onClicked: sheet.model.openManual()
            }
            SleepIconButton {
                objectName: "closeSleep"
                glyph: "xmark"
                glyphSize: 13
                tip: "Закрыть календарь"
                onClicked: sheet.close()
            }
        }

        SleepDivider {}

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            ScrollView {
                id: left
                Layout.preferredWidth: Theme.sleepLeftColumn
                Layout.fillHeight: true
                contentWidth: availableWidth
                ScrollBar.vertical.policy: ScrollBar.AsNeeded

                ColumnLayout {
                    width: left.availableWidth
                    spacing: 23

                    SleepCalendar {
                        Layout.fillWidth: true
                        Layout.topMargin: 24
                        Layout.leftMargin: 24
                        Layout.rightMargin: 24
                        model: sheet.model
                    }
                    RowLayout {
                        Layout.leftMargin: 24
                        spacing: 14
                        Row {
                            spacing: 4
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 6
                                height: 6
                                radius: 3
                                color: Theme.sleepAccent
                            }
                            Label {
                                text: "Сон / дневник"
                                font.pixelSize: 9
                                color: Theme.sleepAccent
                            }
                        }
                        Row {
                            spacing: 4
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 6
                                height: 6
                                radius: 3
                                color: Theme.sleepSecondary
                            }
                            Label {
                                text: "Звук"
                                font.pixelSize: 9
                                color: Theme.sleepSecondary
                            }
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        Layout.leftMargin: 24
                        Layout.rightMargin: 24
                        text: "Ночь относится к дате утра. Граница суток — 12:00 по времени компьютера."
                        wrapMode: Text.WordWrap
                        font.pixelSize: 10
                        lineHeight: 13
                        lineHeightMode: Text.FixedHeight
                        color: Theme.sleepSecondary
                    }
                    SleepDivider {
                        Layout.leftMargin: 24
                        Layout.rightMargin: 24
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.leftMargin: 24
                        Layout.rightMargin: 24
                        Layout.bottomMargin: 24
                        spacing: 10
                        Label {
                            text: "Откуда берутся фазы"
                            font.pixelSize: 12
                            color: Theme.sleepText
                        }
                        Label {
                            Layout.fillWidth: true
                            text: "Apple Watch или другое устройство записывает сон в Apple Health. Здесь можно открыть его экспорт — export.xml из распакованного архива."
                            wrapMode: Text.WordWrap
                            font.pixelSize: 11
                            lineHeight: 15
                            lineHeightMode: Text.FixedHeight
                            color: Theme.sleepSecondary
                        }
                        Label {
                            Layout.fillWidth: true
                            text: "На iPhone: «Здоровье» → профиль → «Экспортировать все данные». Передай архив на компьютер и распакуй его."
                            wrapMode: Text.WordWrap
                            font.pixelSize: 10
                            lineHeight: 13
                            lineHeightMode: Text.FixedHeight
                            color: Theme.sleepSecondary
                        }
                        Label {
                            Layout.fillWidth: true
                            text: "Сохраняются только записи сна. Всё остаётся на этом компьютере. Импорт обновляется вручную; связи с часами в реальном времени пока нет."
                            wrapMode: Text.WordWrap
                            font.pixelSize: 10
                            lineHeight: 13
                            lineHeightMode: Text.FixedHeight
                            color: Theme.sleepSecondary
                        }
                    }
                }
            }

            SleepDivider { vertical: true }

            ScrollView {
                id: right
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentWidth: availableWidth

                ColumnLayout {
                    width: right.availableWidth
                    spacing: 22

                    Label {
                        objectName: "nightTitle"
                        Layout.topMargin: 26
                        Layout.leftMargin: 26
                        text: sheet.model.nightTitle
                        font.pixelSize: 19
                        font.weight: Font.Light
                        color: Theme.sleepText
                    }
                    SleepPhases {
                        Layout.fillWidth: true
                        Layout.leftMargin: 26
                        Layout.rightMargin: 26
                        model: sheet.model
                    }
                    SleepLists {
                        Layout.fillWidth: true
                        Layout.leftMargin: 26
                        Layout.rightMargin: 26
                        Layout.bottomMargin: 26
                        model: sheet.model
                    }
                }
            }
        }

        SleepDivider { visible: sheet.model.hasMessage }
        RowLayout {
            visible: sheet.model.hasMessage
            Layout.fillWidth: true
            Layout.margins: 15
            spacing: 10
            Label {
                objectName: "sleepMessage"
                Layout.fillWidth: true
                text: sheet.model.message
                wrapMode: Text.WordWrap
                font.pixelSize: 11
                color: Theme.sleepText
            }
            SleepIconButton {
                objectName: "clearMessage"
                glyph: "xmark"
                tip: "Скрыть сообщение"
                onClicked: sheet.model.clearMessage()
            }
        }
    }

    // The manual-night sheet over this one, made for each opening of the form. The form is
    // handed over once, not bound: a closed form stays with its sheet until the sheet is gone.
    Component {
        id: manualSheet
        ManualNightSheet {
            objectName: "manualSheet"
            onTogglePlayRequested: sheet.togglePlayRequested()
        }
    }
    property ManualNightSheet shownManual: null
    Connections {
        target: sheet.model
        function onManualChanged() {
            if (sheet.shownManual) {
                sheet.shownManual.destroy()
                sheet.shownManual = null
            }
            if (sheet.model.manual) {
                sheet.shownManual = manualSheet.createObject(sheet.contentItem,
                                                             { form: sheet.model.manual })
                sheet.shownManual.open()
            }
        }
    }
}
