pragma ComponentBehavior: Bound
import QtQuick
import Selvo

// The small frameless panel the tray icon opens; it goes away when it loses focus.
Window {
    id: popup
    required property MiniPlayerModel mini

    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    title: "Selvo"
    width: player.implicitWidth
    height: player.implicitHeight
    color: mini.appearance.background
    onActiveChanged: if (!active) popup.hide()

    Shortcut {
        sequence: "Escape"
        onActivated: popup.hide()
    }

    MiniPlayer {
        id: player
        anchors.fill: parent
        mini: popup.mini
    }
}
