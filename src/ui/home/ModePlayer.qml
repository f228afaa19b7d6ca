pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The bar at the bottom of the window: what plays (opens the tuning drawer), a new
// composition, the timer, play / pause and the volume.
Rectangle {
    id: bar
    required property ModePlayerModel player
    required property TimerPanelModel timer
    required property AppearanceModel appearance
    required property ViewState viewState
    signal tuningRequested()

    implicitHeight: row.implicitHeight + 2 * Theme.barVerticalMargin
    color: Theme.alpha(appearance.background, 0.98)

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 1
        color: Theme.alpha(bar.appearance.accent, 0.12)
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: Theme.barSideMargin
        anchors.rightMargin: Theme.barSideMargin
        anchors.topMargin: Theme.barVerticalMargin
        anchors.bottomMargin: Theme.barVerticalMargin
        spacing: Theme.barSpacing

        KeyButton {
            id: tuning
            objectName: "tuningButton"
            Layout.fillWidth: true
            Accessible.name: "Тюнинг режима"
            Accessible.description: "Открывает настройки текущего звука"
            onClicked: bar.tuningRequested()
            contentItem: RowLayout {
                spacing: 12
                ModeArtwork {
                    Layout.preferredWidth: Theme.artworkSize
                    Layout.preferredHeight: Theme.artworkSize
                    appearance: bar.appearance
                    icon: bar.player.artworkIcon
                    Accessible.ignored: true
                }
                ColumnLayout {
                    spacing: 5
                    Layout.fillWidth: true
                    Label {
                        Layout.fillWidth: true
                        text: bar.player.title
                        textFormat: Text.PlainText
                        font.pixelSize: Theme.playerTitleSize
                        font.weight: Font.Medium
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: bar.appearance.text
                    }
                    Label {
                        Layout.fillWidth: true
                        text: bar.player.subtitle
                        font.pixelSize: Theme.playerSubtitleSize
                        elide: Text.ElideRight
                        color: bar.appearance.muted
                    }
                }
                Item { Layout.minimumWidth: 8 }
                Glyph {
                    Layout.preferredWidth: 11
                    Layout.preferredHeight: 11
                    name: "chevron.up"
                    color: bar.appearance.muted
                }
            }
            background: Item {}
        }

        IconButton {
            objectName: "newCompositionButton"
            Layout.preferredWidth: 38
            Layout.preferredHeight: 44
            glyph: "arrow.triangle.2.circlepath"
            tint: bar.appearance.text
            tip: "Новая композиция"
            onClicked: bar.player.newComposition()
        }

        KeyButton {
            id: timerButton
            objectName: "timerButton"
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            // The tooltip gives way to the popover it opens.
            ToolTip.visible: hovered && !timerPopover.visible
            ToolTip.text: "Таймер"
            Accessible.name: "Таймер"
            onClicked: bar.viewState.toggleTimerFrom(ViewState.ModePlayerTimer)
            contentItem: Column {
                spacing: 3
                topPadding: bar.player.timerRunning ? 4 : 13
                Glyph {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 17
                    height: 17
                    name: "timer"
                    color: bar.appearance.text
                }
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: bar.player.timerRunning
                    text: bar.player.remainingText
                    font.pixelSize: Theme.timerDigitsSize
                    font.family: "monospace"
                    color: bar.appearance.text
                }
            }
            background: Item {}

            TimerPopover {
                id: timerPopover
                objectName: "timerPopover"
                timer: bar.timer
                appearance: bar.appearance
                viewState: bar.viewState
                anchor: ViewState.ModePlayerTimer
            }
        }

        KeyButton {
            objectName: "playButton"
            Layout.preferredWidth: Theme.playButtonSize
            Layout.preferredHeight: Theme.playButtonSize
            ringRadius: width / 2 + 3
            Accessible.name: bar.player.playLabel
            onClicked: bar.player.togglePlay()
            contentItem: Item {
                Glyph {
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    name: bar.player.playSymbol
                    color: bar.appearance.background
                }
            }
            background: Rectangle {
                radius: width / 2
                color: bar.appearance.accent
                opacity: parent.pressed ? 0.8 : 1
            }
        }

        RowLayout {
            Layout.preferredWidth: Theme.volumeWidth
            Layout.maximumWidth: Theme.volumeWidth
            spacing: 8
            Glyph {
                Layout.preferredWidth: 12
                Layout.preferredHeight: 12
                name: "speaker.wave.2.fill"
                color: bar.appearance.muted
            }
            VolumeSlider {
                Layout.fillWidth: true
                appearance: bar.appearance
                volume: bar.player.volume
                onMoved: bar.player.volume = value
            }
        }
    }
}
