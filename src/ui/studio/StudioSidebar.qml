pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The studio's sidebar: the wordmark, the four scenes, the rituals and the sleep calendar, and
// at the bottom the biorhythm summary, which leads to the rhythm tab's biorhythm page.
ScrollArea {
    id: sidebar
    required property StudioModel studio
    required property RhythmControlsModel rhythm
    required property AppearanceModel appearance

    horizontalPadding: Theme.sidebarPadding

    RowLayout {
        Layout.topMargin: 45
        Layout.bottomMargin: 6
        spacing: 9
        Glyph {
            Layout.preferredWidth: 23
            Layout.preferredHeight: 23
            name: "waveform.path"
            color: sidebar.appearance.accent
        }
        Label {
            text: "selvo"
            font.pixelSize: 27
            font.weight: Font.Medium
            font.letterSpacing: -1.3
            color: sidebar.appearance.text
        }
    }
    Label {
        text: "ТВОЙ ЗВУК. ТВОЙ РИТМ."
        font.pixelSize: 8
        font.weight: Font.Medium
        font.letterSpacing: 1.4
        color: sidebar.appearance.muted
    }
    Label {
        Layout.topMargin: 53
        Layout.bottomMargin: 17
        text: "ПРОСТРАНСТВА"
        font.pixelSize: 9
        font.weight: Font.Medium
        font.letterSpacing: 1.7
        color: sidebar.appearance.muted
    }

    Repeater {
        model: sidebar.studio.scenes
        delegate: KeyButton {
            id: row
            required property var modelData
            required property int index
            readonly property bool selected: sidebar.studio.selectedScene === index
            readonly property color ink: selected ? modelData.colour : Qt.rgba(1, 1, 1, 0.5)
            objectName: "sceneRow" + index
            Layout.fillWidth: true
            Layout.bottomMargin: 5
            leftPadding: 12
            rightPadding: 12
            topPadding: 14
            bottomPadding: 14
            ringRadius: 13
            Accessible.name: modelData.name
            Accessible.checkable: true
            Accessible.checked: selected
            onClicked: sidebar.studio.selectScene(index)
            contentItem: RowLayout {
                spacing: 13
                Glyph {
                    Layout.preferredWidth: 22
                    Layout.preferredHeight: 17
                    name: row.modelData.symbol
                    color: row.ink
                }
                Label {
                    text: row.modelData.name
                    font.pixelSize: 14
                    color: row.ink
                }
                Item { Layout.fillWidth: true }
                Rectangle {
                    visible: row.selected
                    implicitWidth: 4
                    implicitHeight: 4
                    radius: 2
                    color: row.modelData.colour
                }
            }
            background: Rectangle {
                radius: 10
                color: row.selected ? Theme.alpha(row.modelData.colour, 0.07)
                                    : row.hovered ? Qt.rgba(1, 1, 1, 0.03) : "transparent"
                Behavior on color {
                    ColorAnimation { duration: 400; easing.type: Easing.InOutQuad }
                }
            }
        }
    }

    SidebarLink {
        objectName: "ritualsLink"
        Layout.topMargin: 22
        Layout.leftMargin: 12
        appearance: sidebar.appearance
        glyph: "square.stack.3d.up"
        text: "Ритуалы"
        onClicked: sidebar.studio.openRituals()
    }
    SidebarLink {
        objectName: "sleepCalendarLink"
        Layout.topMargin: 16
        Layout.leftMargin: 12
        appearance: sidebar.appearance
        glyph: "calendar"
        text: "Календарь сна"
        onClicked: sidebar.studio.openSleepCalendar()
    }

    Item { Layout.fillHeight: true; Layout.minimumHeight: 24 }

    KeyButton {
        id: biorhythm
        objectName: "biorhythmBlock"
        Layout.fillWidth: true
        Layout.bottomMargin: 38
        Accessible.name: "Биоритмы: " + sidebar.studio.biorhythmPhase
        Accessible.description: sidebar.studio.biorhythmNote
        onClicked: sidebar.studio.showBiorhythm()
        contentItem: ColumnLayout {
            spacing: 10
            RowLayout {
                spacing: 5
                Glyph {
                    Layout.preferredWidth: 10
                    Layout.preferredHeight: 10
                    name: "sun.max"
                    color: sidebar.appearance.muted
                }
                Label {
                    text: "БИОРИТМЫ"
                    font.pixelSize: 9
                    font.letterSpacing: 1
                    color: sidebar.appearance.muted
                }
            }
            // The day curve with the hour marked, 42 points high.
            RhythmChart {
                objectName: "rhythmChartSlot"
                Layout.fillWidth: true
                Layout.preferredHeight: 42
                wakeHour: sidebar.rhythm.wakeHour
                sleepHour: sidebar.rhythm.sleepHour
                cycleMinutes: sidebar.rhythm.cycleMinutes
                hour: sidebar.rhythm.hour
                cycles: sidebar.rhythm.cycles
                color: sidebar.appearance.accent
            }
            Label {
                text: sidebar.studio.biorhythmPhase
                font.pixelSize: 14
                font.weight: Font.Light
                color: sidebar.appearance.accent
            }
            Label {
                text: sidebar.studio.biorhythmNote
                font.pixelSize: 9
                color: sidebar.appearance.muted
            }
        }
        background: Item {}
    }

    RowLayout {
        Layout.bottomMargin: 27
        spacing: 6
        Rectangle {
            implicitWidth: 4
            implicitHeight: 4
            radius: 2
            color: sidebar.appearance.accent
        }
        Label {
            Layout.fillWidth: true
            text: "ЗВУК НА ТВОЁМ КОМПЬЮТЕРЕ"
            wrapMode: Text.WordWrap
            font.pixelSize: 8
            font.letterSpacing: 1
            color: sidebar.appearance.muted
        }
    }
}
