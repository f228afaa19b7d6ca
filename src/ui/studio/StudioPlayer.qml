pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The studio's player: the orb, what sounds, the status pills, the scene sliders, play / pause
// between the favourite and the timer, the hint line and the master volume. Play / pause and
// what follows keep to the bottom; in a short player what is above them scrolls.
Item {
    id: player
    required property StudioPlayerModel model
    required property TimerPanelModel timer
    required property SoundFieldModel soundField
    required property AppearanceModel appearance
    required property ViewState viewState
    required property real orbHeight
    required property bool reduceMotion

    // The height that shows everything without scrolling.
    readonly property real naturalHeight: upper.naturalHeight + transport.implicitHeight

    ScrollArea {
        id: upper
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: transport.top
        horizontalPadding: Theme.playerSideMargin
        indicators: true

        // Rows whose items change are positioners: this Qt does not lay a nested layout out again
        // while its own size stays the same.
        Row {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 24
            spacing: 6
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 4
                height: 4
                radius: 2
                color: player.model.playing ? player.appearance.accent : player.appearance.muted
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                objectName: "playerStatus"
                text: player.model.statusText
                font.pixelSize: 8
                font.weight: Font.Medium
                font.letterSpacing: 2.3
                color: player.appearance.muted
            }
        }

        ThemeOrb {
            objectName: "studioOrb"
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.preferredHeight: player.orbHeight
            appearanceKey: player.appearance.key
            playing: player.model.playing
            reduceMotion: player.reduceMotion
            Accessible.ignored: true
        }

        Label {
            objectName: "playerTitle"
            Layout.fillWidth: true
            Layout.topMargin: 8
            horizontalAlignment: Text.AlignHCenter
            text: player.model.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 40
            font.weight: Font.ExtraLight
            font.letterSpacing: -1.5
            color: player.appearance.text
        }
        Label {
            Layout.fillWidth: true
            Layout.topMargin: 8
            horizontalAlignment: Text.AlignHCenter
            text: player.model.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.pixelSize: 12
            font.weight: Font.Light
            color: player.appearance.muted
        }

        // The pills wrap onto a second line in a narrow player rather than widening it.
        Item {
            Layout.fillWidth: true
            Layout.topMargin: 14
            implicitHeight: pills.implicitHeight
            Flow {
                id: pills
                // As wide as the pills in one line, or the player where that is narrower.
                readonly property real oneLine: {
                    let width = -spacing
                    for (let i = 0; i < children.length; ++i) {
                        if (children[i].visible)
                            width += children[i].implicitWidth + spacing
                    }
                    return Math.max(0, width)
                }
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(oneLine, parent.width)
                spacing: 8
                Pill {
                    appearance: player.appearance
                    text: "Локальная генерация"
                    icon: "waveform"
                }
                PillButton {
                    objectName: "biorhythmPill"
                    visible: player.model.biorhythmPillShown
                    appearance: player.appearance
                    text: player.model.biorhythmPhase
                    symbol: "sun.max"
                    onClicked: player.model.showBiorhythm()
                }
                PillButton {
                    objectName: "sleepPill"
                    visible: player.model.sleepPillShown
                    appearance: player.appearance
                    text: "Фазы и календарь"
                    symbol: "moon.stars"
                    onClicked: player.model.openSleepWindow()
                }
            }
        }

        SceneSliders {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 18
            Layout.fillWidth: true
            Layout.maximumWidth: Theme.soundFieldMaxWidth
            model: player.model
            soundField: player.soundField
            appearance: player.appearance
        }

        Item {
            Layout.fillHeight: true
            Layout.minimumHeight: 20
        }

    }

    ColumnLayout {
        id: transport
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: Theme.playerSideMargin
        anchors.rightMargin: Theme.playerSideMargin
        spacing: 0
        // Room for the glow around play / pause.
        Item { implicitHeight: 14 }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 28
            IconButton {
                objectName: "favoriteButton"
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                glyph: "bookmark"
                glyphSize: 17
                tint: player.appearance.muted
                tip: "Сохранить микс в избранное"
                onClicked: player.model.saveFavorite()
            }
            KeyButton {
                objectName: "studioPlayButton"
                Layout.preferredWidth: 64
                Layout.preferredHeight: 64
                ringRadius: width / 2 + 3
                Accessible.name: player.model.playLabel
                onClicked: player.model.togglePlay()
                contentItem: Item {
                    Glyph {
                        anchors.centerIn: parent
                        anchors.horizontalCenterOffset: player.model.playing ? 0 : 2
                        width: 22
                        height: 22
                        name: player.model.playSymbol
                        color: player.appearance.background
                    }
                }
                background: Item {
                    // A soft glow of the accent around the button.
                    Rectangle {
                        anchors.centerIn: parent
                        width: parent.width + 28
                        height: width
                        radius: width / 2
                        color: Theme.alpha(player.appearance.accent, 0.05)
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: player.appearance.accent
                        opacity: parent.parent.pressed ? 0.8 : 1
                    }
                }
            }
            IconButton {
                id: timerButton
                objectName: "studioTimerButton"
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                glyph: "timer"
                glyphSize: 19
                tint: player.model.timerActive ? player.appearance.accent : player.appearance.muted
                tip: "Таймер и Pomodoro"
                tipSuppressed: studioTimerPopover.visible
                onClicked: player.model.toggleTimer()

                TimerPopover {
                    id: studioTimerPopover
                    objectName: "studioTimerPopover"
                    timer: player.timer
                    appearance: player.appearance
                    viewState: player.viewState
                    anchor: ViewState.StudioPlayerTimer
                }
            }
        }

        Label {
            objectName: "hintLine"
            Layout.fillWidth: true
            Layout.topMargin: 12
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: player.model.hintLine
            font.pixelSize: 9
            font.family: "monospace"
            font.letterSpacing: 1.3
            color: player.appearance.muted
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.fillWidth: true
            Layout.maximumWidth: 240
            Layout.topMargin: 18
            Layout.bottomMargin: 24
            spacing: 12
            Glyph {
                Layout.preferredWidth: 11
                Layout.preferredHeight: 11
                name: "speaker.fill"
                color: player.appearance.muted
            }
            UnitSlider {
                objectName: "studioVolume"
                Layout.fillWidth: true
                appearance: player.appearance
                value: player.model.volume
                Accessible.name: "Общая громкость"
                onMoved: player.model.volume = value
            }
            Glyph {
                Layout.preferredWidth: 11
                Layout.preferredHeight: 11
                name: "speaker.wave.2.fill"
                color: player.appearance.muted
            }
        }
    }
}
