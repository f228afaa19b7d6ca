pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The sound field and the movement and balance sliders under it; all locked while a ritual
// runs, and then the note says so.
ColumnLayout {
    id: block
    required property StudioPlayerModel model
    required property SoundFieldModel soundField
    required property AppearanceModel appearance

    spacing: 10

    SoundField {
        objectName: "soundField"
        Layout.fillWidth: true
        Layout.preferredHeight: 96
        model: block.soundField
        accent: block.appearance.accent
        muted: block.appearance.muted
        enabled: !block.soundField.locked
        opacity: block.soundField.locked ? 0.5 : 1
        Accessible.role: Accessible.Graphic
        Accessible.name: "Звуковое поле"
        Accessible.description: block.soundField.accessibleValue + " " + block.soundField.hint
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 18
        enabled: !block.model.locked
        opacity: block.model.locked ? 0.5 : 1

        SceneSlider {
            objectName: "movementSlider"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            appearance: block.appearance
            heading: "ДВИЖЕНИЕ"
            reading: block.model.movementSummary
            low: "Спокойнее"
            high: "Живее"
            value: block.model.character
            label: "Движение музыки"
            description: block.model.movementValueText + ". " + block.model.movementHint
            onMoved: v => block.model.setMovement(v)
            onReleased: block.model.movementReleased()
        }
        SceneSlider {
            objectName: "balanceSlider"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            appearance: block.appearance
            heading: "ШУМ ↔ МУЗЫКА"
            reading: block.model.balanceText
            low: "Шум"
            high: "Музыка"
            value: block.model.balance
            label: "Баланс шума и музыки"
            description: block.model.balanceText + ". " + block.model.balanceHint
            onMoved: v => block.model.setBalance(v)
        }
    }

    // The note wraps in a narrow player rather than widening it.
    Item {
        Layout.fillWidth: true
        implicitHeight: note.implicitHeight
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 5
            Glyph {
                id: lock
                anchors.verticalCenter: parent.verticalCenter
                visible: block.model.locked
                width: 9
                height: 9
                name: "lock"
                color: block.appearance.accent
            }
            Label {
                id: note
                objectName: "sceneSlidersNote"
                width: Math.min(implicitWidth, block.width - (lock.visible ? lock.width + 5 : 0))
                text: block.model.locked ? "Движение и баланс задаёт ритуал"
                                         : "Меняет движение четырёх музыкальных слоёв вместе"
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 8
                color: block.model.locked ? block.appearance.accent : block.appearance.muted
            }
        }
    }
}
