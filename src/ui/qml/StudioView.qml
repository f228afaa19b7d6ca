pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The studio: the sidebar, then the centre column with the top bar, the player beside the
// control column, and the footer row.
RowLayout {
    id: studio
    required property StudioModel model
    required property StudioPlayerModel player
    required property SoundFieldModel soundField
    required property MusicControlsModel music
    required property RhythmControlsModel rhythm
    required property AppearanceModel appearance
    required property ViewState viewState
    required property AdaptationModel adaptation
    required property MixerModel mixer
    required property FavoritesModel favorites
    required property TimerPanelModel timer
    required property StudioFooterModel footer
    required property bool reduceMotion
    signal backRequested()
    signal drumsRequested()

    spacing: 0

    StudioSidebar {
        objectName: "studioSidebar"
        Layout.preferredWidth: Theme.sidebarWidth
        Layout.fillHeight: true
        studio: studio.model
        rhythm: studio.rhythm
        appearance: studio.appearance
    }
    Hairline { vertical: true }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.fillHeight: true
        spacing: 0

        // An item between the two layouts: this Qt lays a nested layout out again only when its
        // size changes, and the top bar's items come and go at a constant size.
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: Theme.topBarHeight
            StudioTopBar {
                anchors.fill: parent
                anchors.leftMargin: Theme.centreSideMargin
                anchors.rightMargin: Theme.centreSideMargin
                studio: studio.model
                appearance: studio.appearance
                onBackRequested: studio.backRequested()
            }
        }
        Hairline {}

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            Item {
                id: playerArea
                Layout.fillWidth: true
                Layout.fillHeight: true
                StudioPlayer {
                    objectName: "studioPlayer"
                    anchors.fill: parent
                    model: studio.player
                    timer: studio.timer
                    soundField: studio.soundField
                    appearance: studio.appearance
                    viewState: studio.viewState
                    reduceMotion: studio.reduceMotion
                    orbHeight: studio.model.orbHeightFor(playerArea.height)
                }
            }
            Hairline { vertical: true }
            Rectangle {
                Layout.preferredWidth: Theme.controlColumnWidth
                Layout.fillHeight: true
                color: Theme.alpha(studio.appearance.panel, 0.35)
                StudioControls {
                    objectName: "studioControls"
                    anchors.fill: parent
                    studio: studio.model
                    music: studio.music
                    rhythm: studio.rhythm
                    appearance: studio.appearance
                    viewState: studio.viewState
                    adaptation: studio.adaptation
                    mixer: studio.mixer
                    favorites: studio.favorites
                    onDrumsRequested: studio.drumsRequested()
                }
            }
        }

        Hairline {}
        // The footer row: the synthesis status and the time spent listening.
        Item {
            objectName: "studioFooter"
            Layout.fillWidth: true
            Layout.preferredHeight: Theme.footerHeight
            Row {
                anchors.left: parent.left
                anchors.leftMargin: Theme.centreSideMargin
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Glyph {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 10
                    height: 10
                    name: "circle.dotted"
                    color: studio.appearance.muted
                }
                Label {
                    objectName: "footerStatus"
                    anchors.verticalCenter: parent.verticalCenter
                    text: studio.footer.statusText
                    font.pixelSize: 9
                    color: studio.appearance.muted
                }
            }
            Label {
                objectName: "footerTime"
                anchors.right: parent.right
                anchors.rightMargin: Theme.centreSideMargin
                anchors.verticalCenter: parent.verticalCenter
                text: studio.footer.timeText
                font.family: "monospace"
                font.pixelSize: 8
                font.letterSpacing: 1
                color: studio.appearance.muted
            }
        }
    }
}
