pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The running ritual's or journey's progress on the home screen, with the button that ends it.
// Takes no room while no programme runs.
Rectangle {
    id: card
    required property ProgrammeCardModel model
    required property AppearanceModel appearance

    visible: model.shown
    implicitHeight: visible ? column.implicitHeight + 30 : 0
    radius: 15
    color: Theme.alpha(appearance.panel, 0.6)

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 15
        spacing: 9

        Item {
            Layout.fillWidth: true
            implicitHeight: remaining.implicitHeight
            Label {
                anchors.left: parent.left
                anchors.right: remaining.left
                anchors.rightMargin: 8
                text: card.model.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 12
                color: card.appearance.text
            }
            Label {
                id: remaining
                objectName: "programmeRemaining"
                anchors.right: parent.right
                text: card.model.remainingText
                font.pixelSize: 12
                color: card.appearance.text
            }
        }
        Label {
            Layout.fillWidth: true
            text: card.model.detail
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 11
            color: card.appearance.muted
        }
        ProgressBar {
            Layout.fillWidth: true
            from: 0
            to: card.model.progressTotal
            value: card.model.progress
            Accessible.name: card.model.progressLabel
            background: Rectangle {
                implicitHeight: 4
                radius: 2
                color: Theme.alpha(card.appearance.muted, 0.25)
            }
            contentItem: Item {
                implicitHeight: 4
                Rectangle {
                    width: parent.width * (card.model.progressTotal > 0
                                           ? card.model.progress / card.model.progressTotal : 0)
                    height: parent.height
                    radius: 2
                    color: card.appearance.accent
                }
            }
        }
        KeyButton {
            objectName: "endProgramme"
            Layout.minimumHeight: 44
            text: card.model.endTitle
            Accessible.name: text
            onClicked: card.model.end()
            contentItem: Label {
                text: card.model.endTitle
                font.pixelSize: 11
                verticalAlignment: Text.AlignVCenter
                color: card.appearance.accent
            }
            background: Item {}
        }
    }
}
