pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The tuning drawer: the melody palette, the mode's tuning sliders and headphones, the musical
// character, a reset and a new composition, and the ways to the drum editor and the studio.
// It holds the keyboard while open; Escape closes it.
FocusScope {
    id: drawer
    required property TuningDrawerModel model
    required property AppearanceModel appearance
    // The drawer's height never passes this: in a short window its list scrolls sooner.
    property real maximumHeight: Infinity
    signal closeRequested()
    signal drumsRequested()
    signal allSettingsRequested()

    implicitHeight: panel.implicitHeight
    Keys.onEscapePressed: closeRequested()
    // It keeps nothing between openings: each opens at its top, the palette at its first chip.
    onVisibleChanged: {
        if (visible) {
            scroll.contentY = 0
            chips.contentX = 0
        }
    }

    // A soft shadow below the panel.
    Repeater {
        model: 3
        delegate: Rectangle {
            required property int index
            anchors.fill: panel
            anchors.margins: -4 * index
            anchors.topMargin: 10 - 2 * index
            anchors.bottomMargin: -10 - 4 * index
            radius: Theme.drawerRadius + 4 * index
            color: Qt.rgba(0, 0, 0, 0.16 - 0.04 * index)
        }
    }

    Rectangle {
        id: panel
        anchors.left: parent.left
        anchors.right: parent.right
        implicitHeight: column.implicitHeight
        radius: Theme.drawerRadius
        color: drawer.appearance.panel
        border.width: 1
        border.color: Theme.alpha(drawer.appearance.accent, 0.15)
        // Presses on the panel stay on it and never reach the backdrop.
        MouseArea { anchors.fill: parent }

        ColumnLayout {
            id: column
            anchors.fill: parent
            spacing: 0

            RowLayout {
                id: header
                Layout.fillWidth: true
                Layout.margins: Theme.drawerPadding
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 5
                    Label {
                        objectName: "drawerTitle"
                        Layout.fillWidth: true
                        text: drawer.model.title
                        elide: Text.ElideRight
                        font.pixelSize: 22
                        font.weight: Font.Light
                        color: drawer.appearance.text
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "Настрой под себя"
                        font.pixelSize: 12
                        color: drawer.appearance.muted
                    }
                }
                IconButton {
                    objectName: "closeTuning"
                    Layout.preferredWidth: 36
                    Layout.preferredHeight: 36
                    Layout.alignment: Qt.AlignTop
                    glyph: "xmark"
                    glyphSize: 13
                    tint: drawer.appearance.muted
                    Accessible.name: "Закрыть тюнинг"
                    onClicked: drawer.closeRequested()
                }
            }

            ScrollArea {
                id: scroll
                objectName: "tuningScroll"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.max(0, Math.min(naturalHeight, Theme.drawerScrollMaxHeight,
                    drawer.maximumHeight - header.implicitHeight - 2 * Theme.drawerPadding))
                horizontalPadding: Theme.drawerPadding
                spacing: 18
                indicators: true

                // Palette
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 9
                    enabled: !drawer.model.locked
                    opacity: enabled ? 1 : 0.45
                    Label {
                        Layout.fillWidth: true
                        text: "Палитра звучания"
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        color: drawer.appearance.text
                    }
                    Flickable {
                        id: chips
                        Layout.fillWidth: true
                        Layout.preferredHeight: chipRow.implicitHeight + 8
                        contentWidth: chipRow.implicitWidth + 8
                        contentHeight: height
                        flickableDirection: Flickable.HorizontalFlick
                        boundsBehavior: Flickable.StopAtBounds
                        clip: true
                        Row {
                            id: chipRow
                            x: 4
                            y: 4
                            spacing: 8
                            Repeater {
                                model: drawer.model.paletteNames
                                delegate: KeyButton {
                                    id: chip
                                    required property string modelData
                                    required property int index
                                    readonly property bool selected: drawer.model.selectedPalette === index
                                    objectName: "paletteChip" + index
                                    leftPadding: 13
                                    rightPadding: 13
                                    topPadding: 11
                                    bottomPadding: 11
                                    ringRadius: height / 2 + 3
                                    Accessible.name: modelData
                                    Accessible.checkable: true
                                    Accessible.checked: selected
                                    onClicked: drawer.model.selectPalette(index)
                                    contentItem: Label {
                                        text: chip.modelData
                                        font.pixelSize: 12
                                        color: drawer.appearance.text
                                    }
                                    background: Rectangle {
                                        radius: height / 2
                                        color: Theme.alpha(drawer.appearance.accent,
                                                           chip.selected ? 0.23 : 0.07)
                                        // The fill alone sets the chosen chip apart by far
                                        // less than 3:1.
                                        border.width: chip.selected ? 1 : 0
                                        border.color: drawer.appearance.accent
                                    }
                                }
                            }
                        }
                        FocusReveal {
                            flickable: chips
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "Десять вариантов тембра и музыкальных фраз. Смена — на следующем такте."
                        wrapMode: Text.WordWrap
                        font.pixelSize: 10
                        color: drawer.appearance.muted
                    }
                }

                Label {
                    objectName: "detachedNote"
                    Layout.fillWidth: true
                    visible: !drawer.model.modeConfigured
                    text: "Микс изменён вручную. Выбери режим на главном экране или открой все настройки."
                    wrapMode: Text.WordWrap
                    font.pixelSize: 12
                    color: drawer.appearance.muted
                }

                // Tuning
                ColumnLayout {
                    objectName: "tuningSection"
                    Layout.fillWidth: true
                    spacing: 17
                    enabled: drawer.model.modeConfigured
                    opacity: enabled ? 1 : 0.45
                    Repeater {
                        model: drawer.model.sliders
                        delegate: TuningSlider {
                            required property var modelData
                            objectName: "tuningSlider" + modelData.field
                            Layout.fillWidth: true
                            appearance: drawer.appearance
                            title: modelData.title
                            low: modelData.low
                            high: modelData.high
                            value: drawer.model.values[modelData.field]
                            onMoved: v => drawer.model.setTuningValue(modelData.field, v)
                        }
                    }
                    SwitchRow {
                        objectName: "headphonesSwitch"
                        Layout.fillWidth: true
                        appearance: drawer.appearance
                        title: "Стереонаушники"
                        detail: "Дополнительное тихое стереопространство"
                        checked: drawer.model.headphones
                        onToggled: drawer.model.setHeadphones(checked)
                    }
                }

                // Character
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    enabled: !drawer.model.locked
                    opacity: enabled ? 1 : 0.45
                    RowLayout {
                        Layout.fillWidth: true
                        Label {
                            Layout.fillWidth: true
                            text: "Музыкальный характер"
                            font.pixelSize: 13
                            color: drawer.appearance.text
                        }
                        StylePicker {
                            objectName: "stylePicker"
                            appearance: drawer.appearance
                            model: drawer.model.styleTitles
                            currentIndex: drawer.model.style
                            Accessible.name: "Музыкальный характер"
                            onActivated: index => drawer.model.chooseStyle(index)
                        }
                    }
                    TuningSlider {
                        objectName: "moodSlider"
                        Layout.fillWidth: true
                        appearance: drawer.appearance
                        title: "Настроение"
                        low: "Грустнее"
                        high: "Радостнее"
                        value: drawer.model.mood
                        onMoved: v => drawer.model.setMood(v)
                    }
                    Label {
                        Layout.fillWidth: true
                        visible: text.length > 0
                        text: drawer.model.styleDetail
                        wrapMode: Text.WordWrap
                        font.pixelSize: 10
                        color: drawer.appearance.muted
                    }
                }

                Item {
                    Layout.fillWidth: true
                    Layout.minimumHeight: 40
                    implicitHeight: Math.max(reset.implicitHeight, compose.implicitHeight)
                    TextButton {
                        id: reset
                        objectName: "resetTuning"
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        appearance: drawer.appearance
                        text: "Сбросить тюнинг"
                        enabled: drawer.model.modeConfigured
                        opacity: enabled ? 1 : Theme.disabledOpacity
                        onClicked: drawer.model.resetTuning()
                    }
                    TextButton {
                        id: compose
                        objectName: "drawerNewComposition"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        appearance: drawer.appearance
                        glyph: "arrow.triangle.2.circlepath"
                        text: "Новая композиция"
                        onClicked: drawer.model.newComposition()
                    }
                }

                RowLinkButton {
                    objectName: "drumsLink"
                    Layout.fillWidth: true
                    appearance: drawer.appearance
                    glyph: "square.grid.3x3"
                    text: "Карта и свой бит"
                    enabled: !drawer.model.locked
                    opacity: enabled ? 1 : Theme.disabledOpacity
                    onClicked: drawer.drumsRequested()
                }
                RowLinkButton {
                    objectName: "allSettings"
                    Layout.fillWidth: true
                    Layout.bottomMargin: Theme.drawerPadding
                    appearance: drawer.appearance
                    glyph: "slider.horizontal.3"
                    text: "Все настройки"
                    onClicked: drawer.allSettingsRequested()
                }
            }
        }
    }
}
