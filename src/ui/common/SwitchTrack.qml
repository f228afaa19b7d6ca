pragma ComponentBehavior: Bound
import QtQuick
import Selvo

// The track and knob of a switch, readable in every theme: off, an outlined track with a knob
// in the text colour; on, a track filled with the accent and a knob in the window's colour.
Rectangle {
    id: track
    required property AppearanceModel appearance
    required property bool on
    // The keyboard's ring around the track.
    property bool ring: false

    implicitWidth: 38
    implicitHeight: 22
    radius: height / 2
    color: on ? appearance.accent : Theme.alpha(appearance.muted, 0.12)
    border.width: on ? 0 : 1
    border.color: appearance.muted

    Rectangle {
        x: track.on ? track.width - width - 3 : 3
        anchors.verticalCenter: parent.verticalCenter
        width: track.height - 6
        height: width
        radius: width / 2
        color: track.on ? track.appearance.background : track.appearance.text
    }
    FocusRing {
        shown: track.ring
        radius: track.radius + 3
    }
}
