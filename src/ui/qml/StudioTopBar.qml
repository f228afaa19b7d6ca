pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The studio's top bar: the way back to the modes, the time of day, and the status of a
// running ritual, journey or work/break cycle.
RowLayout {
    id: bar
    required property StudioModel studio
    required property AppearanceModel appearance
    signal backRequested()

    KeyButton {
        objectName: "backToModes"
        Layout.minimumHeight: 44
        Accessible.name: "К режимам"
        onClicked: bar.backRequested()
        contentItem: RowLayout {
            spacing: 5
            Glyph {
                Layout.preferredWidth: 11
                Layout.preferredHeight: 11
                name: "chevron.left"
                color: bar.appearance.accent
            }
            Label {
                text: "К режимам"
                font.pixelSize: 11
                color: bar.appearance.accent
            }
        }
        background: Item {}
    }

    RowLayout {
        Layout.leftMargin: 8
        spacing: 7
        Glyph {
            Layout.preferredWidth: 12
            Layout.preferredHeight: 12
            name: "sun.horizon"
            color: bar.appearance.muted
        }
        Label {
            objectName: "dayLine"
            text: bar.studio.dayLine
            font.pixelSize: 11
            color: bar.appearance.muted
        }
    }

    Item { Layout.fillWidth: true }

    // What runs now, then the signature; a positioner, which follows its items' visibility.
    Row {
        Layout.alignment: Qt.AlignVCenter
        spacing: 10
        StatusButton {
            objectName: "ritualStatus"
            anchors.verticalCenter: parent.verticalCenter
            visible: text.length > 0
            appearance: bar.appearance
            text: bar.studio.ritualStatus
            onClicked: bar.studio.openRituals()
        }
        StatusButton {
            objectName: "journeyStatus"
            anchors.verticalCenter: parent.verticalCenter
            visible: text.length > 0
            appearance: bar.appearance
            text: bar.studio.journeyStatus
            onClicked: bar.studio.showJourneys()
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            visible: text.length > 0
            text: bar.studio.cycleLabel
            font.pixelSize: 9
            font.letterSpacing: 1.3
            color: bar.appearance.accent
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: "СОЗДАНО ДЛЯ ТЕБЯ"
            font.pixelSize: 8
            font.letterSpacing: 1.8
            color: bar.appearance.muted
        }
    }
}
