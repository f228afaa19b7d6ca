pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The tone presets: the tone type, one row per preset with the one the mix matches ticked,
// and the level and beat sliders. A journey holds the tone type and the beat; a ritual holds
// every tone control (the presets end it).
ColumnLayout {
    id: page
    required property RhythmControlsModel model
    required property AppearanceModel appearance

    spacing: 12

    RowLayout {
        spacing: 7
        Glyph {
            Layout.preferredWidth: 14
            Layout.preferredHeight: 14
            name: "headphones"
            color: page.appearance.text
        }
        Label {
            text: "Пресеты звуковых ритмов"
            font.pixelSize: 14
            font.weight: Font.Light
            color: page.appearance.text
        }
    }
    Label {
        Layout.fillWidth: true
        text: "Готовые настройки частоты, несущей и уровня. Названия диапазонов не означают измерение ритмов мозга."
        wrapMode: Text.WordWrap
        lineHeight: 1.2
        font.pixelSize: 10
        color: page.appearance.muted
    }

    RhythmSegments {
        objectName: "toneTypePicker"
        Layout.fillWidth: true
        appearance: page.appearance
        label: "Тип тона"
        titles: ["Бинауральный", "Изохронный"]
        current: page.model.toneSegment
        enabled: !page.model.toneLocked
        onChosen: index => page.model.setRhythmMode(index)
    }
    Label {
        objectName: "toneNote"
        Layout.fillWidth: true
        text: page.model.toneNote
        wrapMode: Text.WordWrap
        font.pixelSize: 9
        color: page.appearance.muted
    }

    Repeater {
        model: page.model.presets
        delegate: KeyButton {
            id: row
            required property var modelData
            required property int index
            readonly property bool active: page.model.activePreset === index
            objectName: "rhythmPreset" + index
            Layout.fillWidth: true
            padding: 10
            ringRadius: 12
            Accessible.name: modelData.title + ". " + modelData.subtitle
            Accessible.checkable: true
            Accessible.checked: active
            onClicked: page.model.applyPreset(index)
            contentItem: RowLayout {
                spacing: 8
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Label {
                        Layout.fillWidth: true
                        text: row.modelData.title
                        font.pixelSize: 12
                        color: page.appearance.text
                    }
                    Label {
                        Layout.fillWidth: true
                        text: row.modelData.subtitle
                        wrapMode: Text.WordWrap
                        font.pixelSize: 9
                        color: page.appearance.muted
                    }
                }
                Glyph {
                    objectName: row.objectName + "Mark"
                    Layout.preferredWidth: 14
                    Layout.preferredHeight: 14
                    name: row.active ? "checkmark.circle.fill" : "circle"
                    color: page.appearance.accent
                }
            }
            background: Rectangle {
                radius: 9
                color: Theme.alpha(page.appearance.accent, row.hovered ? 0.09 : 0.045)
            }
        }
    }

    EdgeLabels {
        Layout.fillWidth: true
        appearance: page.appearance
        leading: "Уровень тона"
        trailing: page.model.levelText
    }
    UnitSlider {
        objectName: "toneLevelSlider"
        Layout.fillWidth: true
        appearance: page.appearance
        value: page.model.level
        enabled: !page.model.levelLocked
        opacity: enabled ? 1 : 0.45
        Accessible.name: "Уровень бинаурального ритма"
        Accessible.description: page.model.levelText
        onMoved: page.model.setLevel(value)
    }
    EdgeLabels {
        objectName: "beatRow"
        Layout.fillWidth: true
        appearance: page.appearance
        leading: page.model.beatLabel
        trailing: page.model.beatText
    }
    UnitSlider {
        objectName: "beatSlider"
        Layout.fillWidth: true
        appearance: page.appearance
        from: 0.5
        to: 40
        value: page.model.beat
        enabled: !page.model.toneLocked
        opacity: enabled ? 1 : 0.45
        Accessible.name: "Частота бинаурального ритма"
        Accessible.description: page.model.beatText
        onMoved: page.model.setBeat(value)
    }
}
