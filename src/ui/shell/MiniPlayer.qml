pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The tray's small player: the theme, play / pause, volume, time left, the hot-key reminder,
// back to the window, quit.
Rectangle {
    id: panel
    required property MiniPlayerModel mini
    readonly property AppearanceModel appearance: mini.appearance

    implicitWidth: Theme.miniWidth
    implicitHeight: rows.implicitHeight + 2 * Theme.miniPadding
    color: appearance.background

    ColumnLayout {
        id: rows
        anchors.fill: parent
        anchors.margins: Theme.miniPadding
        spacing: Theme.miniSpacing

        RowLayout {
            Layout.fillWidth: true
            Label {
                text: "selvo"
                font.pixelSize: Theme.miniTitleSize
                font.weight: Font.DemiBold
                color: panel.appearance.text
            }
            Item { Layout.fillWidth: true }
            Label {
                objectName: "miniThemeName"
                text: panel.mini.themeName
                font.pixelSize: Theme.miniCaptionSize
                color: panel.appearance.accent
            }
        }

        KeyButton {
            id: playButton
            objectName: "miniPlayButton"
            Layout.fillWidth: true
            implicitHeight: Theme.miniButtonHeight
            // The panel opens ready for the keyboard: Enter plays or pauses.
            focus: true
            Accessible.name: panel.mini.playTitle
            onClicked: panel.mini.togglePlay()
            contentItem: Item {
                Row {
                    anchors.centerIn: parent
                    spacing: 8
                    Glyph {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 14
                        height: 14
                        name: panel.mini.playSymbol
                        color: panel.appearance.background
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: panel.mini.playTitle
                        font.pixelSize: Theme.miniButtonTextSize
                        font.weight: Font.Medium
                        color: panel.appearance.background
                    }
                }
            }
            background: Rectangle {
                radius: 8
                color: panel.appearance.accent
                opacity: parent.pressed ? 0.8 : 1
            }
        }

        VolumeSlider {
            Layout.fillWidth: true
            appearance: panel.appearance
            volume: panel.mini.volume
            onMoved: panel.mini.volume = value
        }

        Label {
            visible: panel.mini.timerLineShown
            text: panel.mini.timerLine
            font.pixelSize: Theme.miniCaptionSize
            color: panel.appearance.muted
        }
        Label {
            Layout.fillWidth: true
            visible: panel.mini.ritualLineShown
            text: panel.mini.ritualLine
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: Theme.miniCaptionSize
            color: panel.appearance.accent
        }
        Label {
            Layout.fillWidth: true
            visible: panel.mini.hotKeyHintVisible
            text: panel.mini.hotKeyHint
            wrapMode: Text.WordWrap
            font.pixelSize: Theme.miniHintSize
            color: panel.appearance.muted
        }

        LinkButton {
            Layout.fillWidth: true
            appearance: panel.appearance
            text: "Открыть Selvo"
            onClicked: panel.mini.openMainWindow()
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.alpha(panel.appearance.muted, 0.25)
        }
        LinkButton {
            Layout.fillWidth: true
            appearance: panel.appearance
            text: "Завершить"
            onClicked: panel.mini.quit()
        }
    }
}
