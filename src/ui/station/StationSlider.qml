pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Selvo

// A slider of the station studio: its value comes from the settings and every move is handed
// on (`movedTo`). Tab reaches it; the arrows and, while it has the focus, the wheel move it.
// With a step, what it hands on is always a stop (from + k × step), also from a value between
// stops that came from elsewhere: an arrow goes to the next stop in its direction.
Slider {
    id: slider
    required property AppearanceModel appearance
    required property real current
    signal movedTo(real value)

    value: current
    live: true
    focusPolicy: Qt.StrongFocus
    wheelEnabled: activeFocus
    onMoved: slider.movedTo(slider.nearestStop(slider.value))

    function nearestStop(v: real): real {
        if (stepSize <= 0) return v
        return Math.min(to, Math.max(from, from + Math.round((v - from) / stepSize) * stepSize))
    }
    function stepBy(direction: int) {
        const k = (value - from) / stepSize
        const next = direction > 0 ? Math.floor(k + 1e-9) + 1 : Math.ceil(k - 1e-9) - 1
        slider.movedTo(Math.min(to, Math.max(from, from + next * stepSize)))
    }
    Keys.onPressed: event => {
        if (stepSize <= 0) return
        if (event.key === Qt.Key_Right || event.key === Qt.Key_Up) slider.stepBy(1)
        else if (event.key === Qt.Key_Left || event.key === Qt.Key_Down) slider.stepBy(-1)
        else return
        event.accepted = true
    }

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
        // A rim in the window's colour sets the handle off the accent of the filled track.
        border.width: 2
        border.color: slider.appearance.background
        FocusRing {
            shown: slider.visualFocus
            radius: 11
        }
    }
}
