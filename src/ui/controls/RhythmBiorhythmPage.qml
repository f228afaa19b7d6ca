pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The biorhythm page: the day chart with the phase of the hour, adaptation, the wake and
// sleep hours (quarter hours) and the activity cycle. The hours are never corrected here: an
// unusable schedule only shows its warning.
ColumnLayout {
    id: page
    required property RhythmControlsModel model
    required property AppearanceModel appearance

    spacing: 22

    // A clock hour of the schedule: its title, symbol and time, and a slider of quarter hours.
    component ScheduleSlider: ColumnLayout {
        id: schedule
        required property AppearanceModel appearance
        required property string title
        required property string glyph
        required property string timeText
        required property real hour
        signal moved(real hour)
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            Glyph {
                Layout.preferredWidth: 12
                Layout.preferredHeight: 12
                name: schedule.glyph
                color: schedule.appearance.text
            }
            Label {
                Layout.fillWidth: true
                text: schedule.title
                font.pixelSize: 11
                color: schedule.appearance.text
            }
            Label {
                text: schedule.timeText
                font.pixelSize: 11
                color: schedule.appearance.accent
            }
        }
        UnitSlider {
            objectName: schedule.objectName + "Control"
            Layout.fillWidth: true
            appearance: schedule.appearance
            from: 0
            to: 23.75
            stepSize: 0.25
            snapMode: Slider.SnapAlways
            value: schedule.hour
            Accessible.name: "Время: " + schedule.title
            Accessible.description: schedule.timeText
            onMoved: schedule.moved(value)
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8
        Label {
            text: "Твой суточный ритм"
            font.pixelSize: 17
            font.weight: Font.Light
            color: page.appearance.text
        }
        Label {
            objectName: "biorhythmPhase"
            text: page.model.phase
            font.pixelSize: 12
            color: page.appearance.accent
        }
        RhythmChart {
            id: chart
            objectName: "biorhythmChart"
            Layout.fillWidth: true
            Layout.preferredHeight: 90
            Layout.topMargin: 10
            wakeHour: page.model.wakeHour
            sleepHour: page.model.sleepHour
            cycleMinutes: page.model.cycleMinutes
            hour: page.model.hour
            cycles: page.model.cycles
            color: page.appearance.accent
            Accessible.role: Accessible.Graphic
            Accessible.name: chart.accessibleLabel
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 0
            Repeater {
                model: ["00", "06", "12", "18", "24"]
                delegate: Label {
                    required property string modelData
                    required property int index
                    Layout.fillWidth: index < 4
                    text: modelData
                    font.pixelSize: 8
                    font.family: "monospace"
                    color: page.appearance.muted
                }
            }
        }
        Label {
            Layout.fillWidth: true
            text: "Расчёт по расписанию, а не измерение твоей бодрости."
            wrapMode: Text.WordWrap
            font.pixelSize: 10
            color: page.appearance.muted
        }
    }

    SwitchRow {
        objectName: "adaptiveSwitch"
        Layout.fillWidth: true
        appearance: page.appearance
        title: "Адаптировать звук"
        detail: ""
        checked: page.model.adaptive
        onToggled: page.model.setAdaptive(checked)
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 17
        ScheduleSlider {
            objectName: "wakeSlider"
            Layout.fillWidth: true
            appearance: page.appearance
            title: "Пробуждение"
            glyph: "sunrise"
            timeText: page.model.wakeText
            hour: page.model.wakeHour
            onMoved: h => page.model.setWakeHour(h)
        }
        ScheduleSlider {
            objectName: "sleepSlider"
            Layout.fillWidth: true
            appearance: page.appearance
            title: "Сон"
            glyph: "moon"
            timeText: page.model.sleepText
            hour: page.model.sleepHour
            onMoved: h => page.model.setSleepHour(h)
        }
        Label {
            objectName: "scheduleWarning"
            Layout.fillWidth: true
            visible: page.model.scheduleUnusable
            text: "Между пробуждением и сном нужно от 6 до 20 часов. Пока расписание не исправлено, адаптация приостановлена."
            wrapMode: Text.WordWrap
            font.pixelSize: 10
            color: "#ff9f0a"
        }
    }

    Label {
        Layout.fillWidth: true
        text: "Кривая плавно меняет яркость шума и плотность эмбиента; перед сном звук становится мягче. Громкость и выбранные бинауральные частоты остаются под твоим контролем."
        wrapMode: Text.WordWrap
        lineHeight: 1.2
        font.pixelSize: 10
        color: page.appearance.muted
    }

    Hairline {}

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 11
        SwitchRow {
            objectName: "cyclesSwitch"
            Layout.fillWidth: true
            appearance: page.appearance
            title: "Цикл активности"
            detail: ""
            checked: page.model.cycles
            onToggled: page.model.setCycles(checked)
        }
        EdgeLabels {
            Layout.fillWidth: true
            appearance: page.appearance
            leading: "Длина цикла"
            trailing: page.model.cycleLengthText
        }
        UnitSlider {
            objectName: "cycleLengthSlider"
            Layout.fillWidth: true
            appearance: page.appearance
            from: 60
            to: 120
            stepSize: 5
            snapMode: Slider.SnapAlways
            value: page.model.cycleMinutes
            Accessible.name: "Длина цикла активности"
            Accessible.description: page.model.cycleLengthText
            onMoved: page.model.setCycleMinutes(value)
        }
        Label {
            objectName: "nextCycle"
            Layout.fillWidth: true
            visible: text.length > 0
            text: page.model.nextCycleText
            font.pixelSize: 10
            color: page.appearance.accent
        }
        Label {
            Layout.fillWidth: true
            text: "Настраиваемое чередование насыщенности внутри дня, отсчитывается от пробуждения. Влияет на звук при включённой адаптации."
            wrapMode: Text.WordWrap
            font.pixelSize: 10
            color: page.appearance.muted
        }
    }
}
