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

    // What is left beside the way back and the day line for the statuses and the signature.
    readonly property real statusRoom: width - back.implicitWidth - day.implicitWidth
                                       - day.Layout.leftMargin - 3 * spacing
    readonly property int statusCount: (ritual.text.length > 0 ? 1 : 0)
                                       + (journey.text.length > 0 ? 1 : 0)
    readonly property real statusesWidth: (ritual.visible ? ritual.implicitWidth + status.spacing : 0)
                                          + (journey.visible ? journey.implicitWidth + status.spacing : 0)
                                          + (cycle.visible ? cycle.implicitWidth + status.spacing : 0)
    // The signature gives way first; then the statuses share the room and elide.
    readonly property bool signatureShown: statusRoom >= statusesWidth + signature.implicitWidth
    readonly property real eachStatus: statusCount === 0 ? 0
        : Math.max(0, (statusRoom - (cycle.visible ? cycle.implicitWidth + status.spacing : 0)
                       - statusCount * status.spacing) / statusCount)

    KeyButton {
        id: back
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
        id: day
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
        id: status
        Layout.alignment: Qt.AlignVCenter
        spacing: 10
        StatusButton {
            id: ritual
            objectName: "ritualStatus"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, bar.eachStatus)
            visible: text.length > 0
            appearance: bar.appearance
            text: bar.studio.ritualStatus
            onClicked: bar.studio.openRituals()
        }
        StatusButton {
            id: journey
            objectName: "journeyStatus"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, bar.eachStatus)
            visible: text.length > 0
            appearance: bar.appearance
            text: bar.studio.journeyStatus
            onClicked: bar.studio.showJourneys()
        }
        Label {
            id: cycle
            anchors.verticalCenter: parent.verticalCenter
            visible: text.length > 0
            text: bar.studio.cycleLabel
            font.pixelSize: 9
            font.letterSpacing: 1.3
            color: bar.appearance.accent
        }
        Label {
            id: signature
            anchors.verticalCenter: parent.verticalCenter
            visible: bar.signatureShown
            text: "СОЗДАНО ДЛЯ ТЕБЯ"
            font.pixelSize: 8
            font.letterSpacing: 1.8
            color: bar.appearance.muted
        }
    }
}
