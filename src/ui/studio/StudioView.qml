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

    // The centre column. Where the player and the control column fit side by side they fill it
    // and scroll on their own; where either would be cramped (a narrow or a short window) they
    // stack, and the whole column scrolls as one.
    ScrollArea {
        id: page
        objectName: "studioPage"
        // Decided only while shown: this Qt drops what a hidden layout is told, and the
        // hidden studio has no size to go by.
        readonly property bool stacked: studio.visible && studio.model.stackedFor(
            width - 1 - Theme.controlColumnWidth,
            height - Theme.topBarHeight - Theme.footerHeight - 2)
        Layout.fillWidth: true
        Layout.fillHeight: true
        indicators: true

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

        // Placed by hand rather than by a layout: this Qt does not lay a nested grid out again
        // when its columns change.
        Item {
            id: mainRow
            Layout.fillWidth: true
            Layout.fillHeight: !page.stacked
            implicitHeight: page.stacked ? player.naturalHeight + 1 + controls.implicitHeight : 0

            StudioPlayer {
                id: player
                objectName: "studioPlayer"
                width: page.stacked ? mainRow.width : mainRow.width - 1 - Theme.controlColumnWidth
                height: page.stacked ? naturalHeight : mainRow.height
                model: studio.player
                timer: studio.timer
                soundField: studio.soundField
                appearance: studio.appearance
                viewState: studio.viewState
                reduceMotion: studio.reduceMotion
                orbHeight: studio.model.orbHeightFor(page.stacked ? page.height : height)
            }
            Hairline {
                x: page.stacked ? 0 : player.width
                y: page.stacked ? player.height : 0
                width: page.stacked ? mainRow.width : 1
                height: page.stacked ? 1 : mainRow.height
            }
            Rectangle {
                id: controlPanel
                x: page.stacked ? 0 : player.width + 1
                y: page.stacked ? player.height + 1 : 0
                width: page.stacked ? mainRow.width : Theme.controlColumnWidth
                height: page.stacked ? controls.implicitHeight : mainRow.height
                color: Theme.alpha(studio.appearance.panel, 0.35)
                StudioControls {
                    id: controls
                    objectName: "studioControls"
                    anchors.fill: parent
                    scrolls: !page.stacked
                    studio: studio.model
                    music: studio.music
                    rhythm: studio.rhythm
                    appearance: studio.appearance
                    viewState: studio.viewState
                    adaptation: studio.adaptation
                    mixer: studio.mixer
                    favorites: studio.favorites
                    onDrumsRequested: studio.drumsRequested()
                    // A tab opens at its top: stacked, the column scrolls back to the tab bar
                    // when it lies above.
                    onTabShown: {
                        if (page.stacked && page.contentY > controlPanel.y + mainRow.y)
                            page.contentY = controlPanel.y + mainRow.y
                    }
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
