pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Selvo

// A button the keyboard reaches: Tab gives it focus and its ring, Enter presses it. Space keeps
// its meaning for the whole window (play / pause).
AbstractButton {
    id: control
    property alias ringRadius: ring.radius
    property alias ringGap: ring.gap

    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Keys.onReturnPressed: activate()
    Keys.onEnterPressed: activate()

    function activate() {
        if (!enabled)
            return
        if (checkable) {
            toggle()
            toggled()
        }
        clicked()
    }

    FocusRing {
        id: ring
        shown: control.visualFocus
    }
}
