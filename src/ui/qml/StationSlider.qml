pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Selvo

// A slider of the station studio: its value comes from the settings and every move is handed
// on (`moved`). Tab reaches it; the arrows and, while it has the focus, the wheel move it.
Slider {
    id: slider
    required property AppearanceModel appearance
    required property real current
    signal movedTo(real value)

    value: current
    live: true
    focusPolicy: Qt.StrongFocus
    wheelEnabled: activeFocus
    onMoved: slider.movedTo(slider.value)

    background: Rectangle {
        x: slider.leftPadding
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        implicitWidth: 200
        width: slider.availableWidth
        height: 4
        radius: 2
        color: Theme.alpha(slider.appearance.muted, 0.3)
        Rectangle {
            width: slider.visualPosition * parent.width
            height: parent.height
            radius: 2
            color: slider.appearance.accent
        }
    }
    handle: Rectangle {
        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        width: 16
        height: 16
        radius: 8
        color: slider.appearance.text
        FocusRing {
            appearance: slider.appearance
            shown: slider.visualFocus
            radius: 11
        }
    }
}
