pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The station studio sheet: "Готово" above a scrolling column with the two tabs, the WAV
// export and the package block, and the sheet's own alert "Микс «Selvo»". Escape closes the
// alert first, then the sheet; Space plays and pauses outside its text fields.
Popup {
    id: sheet
    required property AppearanceModel appearance
    required property StationStudioModel studio
    // Space: the window's play and pause, which a modal sheet would otherwise hold back.
    signal playToggleRequested()

    modal: true
    dim: true
    closePolicy: Popup.CloseOnEscape
    focus: true
    anchors.centerIn: parent
    width: Math.min(760, parent ? parent.width - 40 : 760)
    height: Math.min(Math.max(700, parent ? parent.height * 0.86 : 700),
                     parent ? parent.height - 40 : 700)
    padding: 0

    background: Rectangle {
        color: sheet.appearance.panel
        radius: Theme.popupRadius
    }

    // A control that takes the keyboard focus scrolls into view.
    function reveal(target: Item) {
        let inside = target
        while (inside && inside !== column)
            inside = inside.parent
        if (!inside) return
        const flick = scroller.contentItem
        const top = target.mapToItem(column, 0, 0).y
        const bottom = top + target.height
        const margin = 16
        if (top - margin < flick.contentY)
            flick.contentY = Math.max(0, top - margin)
        else if (bottom + margin > flick.contentY + flick.height)
            flick.contentY = Math.min(Math.max(0, flick.contentHeight - flick.height),
                                      bottom + margin - flick.height)
    }
    Connections {
        target: scroller.Window.window
        function onActiveFocusItemChanged() {
            if (sheet.opened && scroller.Window.window.activeFocusItem)
                sheet.reveal(scroller.Window.window.activeFocusItem)
        }
    }

    contentItem: ColumnLayout {
        spacing: 0
        // The sheet's palette follows the theme in force; its content, left to itself, would
        // keep the colours the sheet had when it opened.
        palette: sheet.palette
        // A text field keeps Space for itself; every other control leaves it to playback.
        Shortcut {
            sequence: "Space"
            // Only while shown: the window's own Space would otherwise be ambiguous.
            enabled: sheet.opened
            onActivated: sheet.playToggleRequested()
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: Theme.sheetPadding
            Item { Layout.fillWidth: true }
            StationButton {
                objectName: "stationDone"
                appearance: sheet.appearance
                text: "Готово"
                onClicked: sheet.close()
            }
        }

        ScrollView {
            id: scroller
            objectName: "stationScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            ScrollBar.vertical.policy: ScrollBar.AsNeeded

            ColumnLayout {
                id: column
                width: Math.min(720, scroller.availableWidth - 48)
                x: (scroller.availableWidth - width) / 2
                spacing: 22

                Item { Layout.preferredHeight: 2 }
                Label {
                    text: "Музыка для пространства"
                    font.pixelSize: 22
                    font.weight: Font.Medium
                    color: sheet.appearance.text
                }
                StationSegments {
                    objectName: "stationTabs"
                    appearance: sheet.appearance
                    label: "Раздел"
                    titles: ["Ритейл", "Станция бренда"]
                    values: [0, 1]
                    value: sheet.studio.tab
                    onChosen: value => sheet.studio.tab = value
                }

                StationRetailTab {
                    objectName: "retailTab"
                    Layout.fillWidth: true
                    visible: sheet.studio.tab === 0
                    appearance: sheet.appearance
                    retail: sheet.studio.retail
                }
                StationBrandTab {
                    objectName: "brandTab"
                    Layout.fillWidth: true
                    visible: sheet.studio.tab !== 0
                    appearance: sheet.appearance
                    brand: sheet.studio.brand
                }

                Rectangle {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 1
                    color: Theme.alpha(sheet.appearance.muted, 0.3)
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    Label {
                        text: "Экспорт композиции WAV (без голоса)"
                        font.pixelSize: Theme.cardTitleSize
                        font.weight: Font.DemiBold
                        color: sheet.appearance.text
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "Отдельная композиция с текущими seed, слоями и ударными начинается сначала. Это не запись текущей позиции эфира. Уровень файла фиксирован; громкость плеера и воспроизведение не меняются."
                        font.pixelSize: Theme.placeholderTextSize
                        color: sheet.appearance.muted
                        wrapMode: Text.WordWrap
                    }
                    StationSegments {
                        objectName: "wavLength"
                        appearance: sheet.appearance
                        label: "Длительность WAV"
                        titles: ["1 минута", "3 минуты", "5 минут"]
                        values: [60, 180, 300]
                        value: sheet.studio.exportSeconds
                        enabled: !sheet.studio.exportBusy
                        onChosen: value => sheet.studio.exportSeconds = value
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        visible: sheet.studio.exportBusy
                        spacing: 12
                        ProgressBar {
                            id: progress
                            objectName: "wavProgress"
                            Layout.fillWidth: true
                            from: 0
                            to: 1
                            value: sheet.studio.exportProgress
                            Accessible.name: "Экспорт композиции"
                            background: Rectangle {
                                implicitHeight: 6
                                radius: 3
                                color: Theme.alpha(sheet.appearance.muted, 0.3)
                            }
                            contentItem: Item {
                                Rectangle {
                                    width: progress.visualPosition * parent.width
                                    height: parent.height
                                    radius: 3
                                    color: sheet.appearance.accent
                                }
                            }
                        }
                        StationButton {
                            objectName: "cancelWav"
                            appearance: sheet.appearance
                            text: "Отменить экспорт"
                            onClicked: sheet.studio.cancelExport()
                        }
                    }
                    StationButton {
                        objectName: "startWav"
                        visible: !sheet.studio.exportBusy
                        appearance: sheet.appearance
                        text: "Создать WAV"
                        onClicked: sheet.studio.startExport()
                    }
                    Label {
                        objectName: "wavMessage"
                        Layout.fillWidth: true
                        visible: text.length > 0
                        text: sheet.studio.exportMessage
                        textFormat: Text.PlainText
                        font.pixelSize: Theme.placeholderTextSize
                        color: sheet.appearance.muted
                        wrapMode: Text.WordWrap
                    }
                    RowLayout {
                        visible: sheet.studio.wavReady
                        spacing: 10
                        StationButton {
                            objectName: "saveWav"
                            appearance: sheet.appearance
                            prominent: true
                            text: "Сохранить WAV…"
                            onClicked: sheet.studio.saveWav()
                        }
                        StationButton {
                            objectName: "shareWav"
                            appearance: sheet.appearance
                            glyph: "square.and.arrow.up"
                            text: "Поделиться WAV"
                            onClicked: sheet.studio.shareWav()
                        }
                    }
                }

                Rectangle {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 1
                    color: Theme.alpha(sheet.appearance.muted, 0.3)
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    Label {
                        text: "Сохрани свой эфир"
                        font.pixelSize: Theme.cardTitleSize
                        font.weight: Font.DemiBold
                        color: sheet.appearance.text
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "Файл содержит музыку, рисунок ударных и настройки станции. Импорт оставит голос выключенным до твоего разрешения."
                        font.pixelSize: Theme.placeholderTextSize
                        color: sheet.appearance.muted
                        wrapMode: Text.WordWrap
                    }
                    RowLayout {
                        spacing: 10
                        StationButton {
                            objectName: "exportPackage"
                            appearance: sheet.appearance
                            text: "Экспорт .selvo"
                            onClicked: sheet.studio.exportPackage()
                        }
                        StationButton {
                            objectName: "importPackage"
                            appearance: sheet.appearance
                            text: "Импорт .selvo"
                            onClicked: sheet.studio.importPackage()
                        }
                    }
                    StationButton {
                        objectName: "communityButton"
                        visible: sheet.studio.communityShown
                        appearance: sheet.appearance
                        glyph: "person.2"
                        text: "Записи и сообщество на сайте"
                        onClicked: sheet.studio.openCommunity()
                    }
                    Label {
                        Layout.fillWidth: true
                        visible: sheet.studio.communityShown
                        text: "Запись аудио и сообщество доступны на сайте в браузере. Для публикаций используется вход на сайте."
                        font.pixelSize: Theme.captionSize + 1
                        color: sheet.appearance.muted
                        wrapMode: Text.WordWrap
                    }
                }
                Item { Layout.preferredHeight: 2 }
            }
        }
    }

    ErrorAlert {
        objectName: "stationAlert"
        appearance: sheet.appearance
        title: "Микс «Selvo»"
        message: sheet.studio.errorText
        visible: sheet.studio.errorShown
        onClosed: sheet.studio.dismissError()
        onPlayToggleRequested: sheet.playToggleRequested()
    }
}
