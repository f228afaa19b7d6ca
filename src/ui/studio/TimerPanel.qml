pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The timer panel: a timer with a fade at its end, no timer, or the work/break cycle. Every
// choice closes the popover it sits in.
ColumnLayout {
    id: panel
    required property TimerPanelModel timer
    required property AppearanceModel appearance

    spacing: 16

    Label {
        Layout.fillWidth: true
        text: "Время для себя"
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: panel.appearance.text
    }
    Label {
        Layout.fillWidth: true
        Layout.topMargin: -8
        text: "Последние 15 секунд — плавное затухание."
        wrapMode: Text.WordWrap
        font.pixelSize: 10
        color: panel.appearance.muted
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 6
        Repeater {
            model: panel.timer.presetTitles
            delegate: LinkButton {
                required property string modelData
                required property int index
                objectName: "timerPreset" + index
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                appearance: panel.appearance
                text: modelData
                textSize: 11
                leftPadding: 6
                rightPadding: 6
                onClicked: panel.timer.choosePreset(index)
            }
        }
    }
    LinkButton {
        objectName: "timerOff"
        appearance: panel.appearance
        text: "Без таймера"
        textSize: 11
        onClicked: panel.timer.clearTimer()
    }
    Hairline {}
    LinkButton {
        objectName: "pomodoroStart"
        appearance: panel.appearance
        text: "Pomodoro · 25 минут / 5 минут"
        textSize: 11
        onClicked: panel.timer.startPomodoro()
    }
    Label {
        Layout.fillWidth: true
        Layout.topMargin: -8
        text: "Чередует фокус и отдых. На паузе отсчёт останавливается."
        wrapMode: Text.WordWrap
        font.pixelSize: 10
        color: panel.appearance.muted
    }
    LinkButton {
        objectName: "pomodoroEnd"
        visible: panel.timer.pomodoro
        appearance: panel.appearance
        text: "Завершить Pomodoro"
        textSize: 11
        onClicked: panel.timer.endPomodoro()
    }
}
