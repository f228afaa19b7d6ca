pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// Where the drum pattern comes from: left to the music ("Авто"), found on the map of
// syncopation and density ("Карта"), or set step by step ("Свой бит"). The map point and the
// own bar survive a switch to another mode and back.
ColumnLayout {
    id: editor
    required property DrumEditorModel drums
    required property AppearanceModel appearance

    spacing: 22

    Label {
        Layout.fillWidth: true
        text: "Ударные"
        font.pixelSize: 17
        font.weight: Font.Medium
        color: editor.appearance.text
    }
    Label {
        Layout.fillWidth: true
        text: "Оставь развитие музыке, найди рисунок на карте или собери свой бит."
        wrapMode: Text.WordWrap
        font.pixelSize: 12
        color: editor.appearance.muted
    }
    SegmentedPicker {
        objectName: "drumMode"
        Layout.fillWidth: true
        appearance: editor.appearance
        label: "Рисунок ударных"
        titles: editor.drums.modeTitles
        current: editor.drums.mode
        onChosen: index => editor.drums.chooseMode(index)
    }

    Rectangle {
        objectName: "drumsMutedNotice"
        visible: !editor.drums.drumsAudible
        Layout.fillWidth: true
        implicitHeight: notice.implicitHeight + 32
        radius: 16
        color: Theme.alpha(editor.appearance.accent, 0.08)
        ColumnLayout {
            id: notice
            anchors.fill: parent
            anchors.margins: 16
            spacing: 12
            RowLayout {
                spacing: 6
                Glyph {
                    Layout.preferredWidth: 13
                    Layout.preferredHeight: 13
                    name: "speaker.slash"
                    color: editor.appearance.accent
                }
                Label {
                    text: "Слой ударных сейчас выключен"
                    font.pixelSize: 12
                    color: editor.appearance.text
                }
            }
            Label {
                Layout.fillWidth: true
                text: "Карту и рисунок можно настроить в тишине."
                wrapMode: Text.WordWrap
                font.pixelSize: 10
                color: editor.appearance.muted
            }
            LinkButton {
                objectName: "enableDrumsButton"
                appearance: editor.appearance
                text: "Включить ударные"
                onClicked: editor.drums.enableDrums()
            }
        }
    }

    ColumnLayout {
        objectName: "drumAutoSection"
        visible: editor.drums.mode === 0
        Layout.fillWidth: true
        spacing: 0
        RowLayout {
            Layout.topMargin: 20
            Layout.bottomMargin: 20
            spacing: 8
            Glyph {
                Layout.preferredWidth: 15
                Layout.preferredHeight: 15
                name: "waveform.path"
                color: editor.appearance.accent
            }
            Label {
                text: "Грув развивается вместе с композицией"
                font.pixelSize: 13
                color: editor.appearance.text
            }
        }
        Label {
            Layout.fillWidth: true
            text: "Карта и свой бит сохранятся, если захочешь к ним вернуться."
            wrapMode: Text.WordWrap
            font.pixelSize: 10
            color: editor.appearance.muted
        }
    }

    ColumnLayout {
        objectName: "drumMapSection"
        visible: editor.drums.mode === 1
        Layout.fillWidth: true
        spacing: 22
        DrumMap {
            id: map
            objectName: "drumMap"
            Layout.fillWidth: true
            Layout.preferredHeight: 260
            valueX: editor.drums.x
            valueY: editor.drums.y
            accent: editor.appearance.accent
            captions: editor.appearance.muted
            corners: editor.drums.cornerNames
            Accessible.role: Accessible.Graphic
            Accessible.name: "Карта ударных"
            Accessible.description: editor.drums.mapValue + ". Для точного изменения используй ползунки под картой"
            onMoved: (x, y) => editor.drums.moveOnMap(x, y)
            FocusRing {
                shown: map.activeFocus
                radius: 26
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 10
            EdgeLabels {
                Layout.fillWidth: true
                appearance: editor.appearance
                leading: "Ровно"
                trailing: "Синкопы"
            }
            UnitSlider {
                objectName: "drumSyncopation"
                Layout.fillWidth: true
                appearance: editor.appearance
                value: editor.drums.x
                Accessible.name: "Синкопы ударных"
                onMoved: editor.drums.setX(value)
            }
            EdgeLabels {
                Layout.fillWidth: true
                appearance: editor.appearance
                leading: "Воздух"
                trailing: "Плотно"
            }
            UnitSlider {
                objectName: "drumDensity"
                Layout.fillWidth: true
                appearance: editor.appearance
                value: editor.drums.y
                Accessible.name: "Плотность ударных"
                onMoved: editor.drums.setY(value)
            }
        }
    }

    ColumnLayout {
        objectName: "drumPatternSection"
        visible: editor.drums.mode !== 0 && editor.drums.mode !== 1
        Layout.fillWidth: true
        spacing: 22
        Flickable {
            id: presets
            Layout.fillWidth: true
            implicitHeight: presetRow.implicitHeight + 8
            contentWidth: presetRow.implicitWidth + 8
            contentHeight: height
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            flickableDirection: Flickable.HorizontalFlick
            Row {
                id: presetRow
                x: 4
                y: 4
                spacing: 8
                Repeater {
                    model: editor.drums.presetNames
                    delegate: LinkButton {
                        required property string modelData
                        required property int index
                        objectName: "drumPreset" + index
                        appearance: editor.appearance
                        text: modelData
                        textSize: 10
                        onClicked: editor.drums.applyPreset(index)
                    }
                }
            }
            FocusReveal {
                flickable: presets
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 16
            Label {
                text: "Один такт · четыре доли"
                font.pixelSize: 10
                color: editor.appearance.muted
            }
            DrumGrid {
                objectName: "drumGrid"
                Layout.fillWidth: true
                cells: editor.drums.grid
                drums: editor.drums
                appearance: editor.appearance
            }
        }
        LinkButton {
            objectName: "clearPatternButton"
            appearance: editor.appearance
            text: "Очистить рисунок"
            textSize: 10
            onClicked: editor.drums.clear()
        }
    }

    Label {
        Layout.fillWidth: true
        text: "Изменения вступают со следующего такта. Громкость — в слое «Ударные»."
        wrapMode: Text.WordWrap
        font.pixelSize: 10
        color: editor.appearance.muted
    }
}
