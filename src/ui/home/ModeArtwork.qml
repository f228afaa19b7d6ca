pragma ComponentBehavior: Bound
import QtQuick
import Selvo

// The small artwork of the current mode in the player bar.
Rectangle {
    id: artwork
    required property AppearanceModel appearance
    required property string icon

    radius: Theme.artworkRadius
    gradient: Gradient {
        orientation: Gradient.Vertical
        GradientStop { position: 0; color: Theme.alpha(artwork.appearance.accent, 0.3) }
        GradientStop { position: 1; color: Theme.alpha(artwork.appearance.secondary, 0.15) }
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: 7
        radius: width / 2
        color: "transparent"
        border.width: 0.7
        border.color: Theme.alpha(artwork.appearance.accent, 0.25)
    }
    Glyph {
        anchors.centerIn: parent
        width: 20
        height: 20
        name: artwork.icon
        color: artwork.appearance.accent
    }
}
