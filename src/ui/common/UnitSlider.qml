pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Selvo

// A continuous slider from 0 to 1 in the appearance's colours. The keyboard reaches it; arrows
// move it in tenths, and so does the wheel while it holds focus (otherwise the wheel scrolls
// what lies around it). Every step is sent.
Slider {
    id: slider
    required property AppearanceModel appearance
    property real trackHeight: 3
    property real handleSize: 12

    from: 0
    to: 1
    live: true
    focusPolicy: Qt.StrongFocus
    wheelEnabled: activeFocus

    background: Rectangle {
        x: slider.leftPadding
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        width: slider.availableWidth
        height: slider.trackHeight
        radius: height / 2
        color: Theme.alpha(slider.appearance.muted, 0.3)
        Rectangle {
            width: slider.visualPosition * parent.width
            height: parent.height
            radius: height / 2
            color: slider.appearance.accent
        }
    }
    handle: Rectangle {
        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        width: slider.handleSize
        height: slider.handleSize
        radius: width / 2
        color: slider.appearance.text
        // A rim in the window's colour sets the handle off the accent of the filled track.
        border.width: 2
        border.color: slider.appearance.background
        FocusRing {
            shown: slider.visualFocus
            radius: width / 2
        }
    }
}
