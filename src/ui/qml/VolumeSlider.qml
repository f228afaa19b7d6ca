pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Selvo

// The master volume, 0 to 1, continuous; every step of a drag is sent.
Slider {
    id: slider
    required property AppearanceModel appearance
    required property real volume

    from: 0
    to: 1
    value: volume
    live: true
    focusPolicy: Qt.NoFocus
    Accessible.name: "Громкость"

    background: Rectangle {
        x: slider.leftPadding
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        width: slider.availableWidth
        height: 3
        radius: 1.5
        color: Theme.alpha(slider.appearance.muted, 0.3)
        Rectangle {
            width: slider.visualPosition * parent.width
            height: parent.height
            radius: 1.5
            color: slider.appearance.accent
        }
    }
    handle: Rectangle {
        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        width: 12
        height: 12
        radius: 6
        color: slider.appearance.text
    }
}
