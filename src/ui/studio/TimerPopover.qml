pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The timer popover of one of the two players. One flag opens it; it shows only at the button
// that opened it, above that button.
Popup {
    id: popover
    required property TimerPanelModel timer
    required property AppearanceModel appearance
    required property ViewState viewState
    // ViewState.ModePlayerTimer or ViewState.StudioPlayerTimer.
    required property int anchor

    visible: viewState.timerOpen && viewState.timerAnchor === anchor
    onClosed: viewState.timerOpen = false
    width: Theme.timerPopoverWidth
    padding: Theme.timerPopoverPadding
    margins: 8
    x: parent ? (parent.width - width) / 2 : 0
    y: -implicitHeight - 8
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent

    // An open popover holds the keyboard: Space keeps playing and pausing here too. Only while
    // open, or the window's own Space would be ambiguous.
    Shortcut {
        sequence: "Space"
        enabled: popover.opened
        onActivated: popover.timer.togglePlay()
    }

    background: Rectangle {
        radius: Theme.popupRadius
        color: popover.appearance.panel
        border.width: 1
        border.color: Theme.alpha(popover.appearance.accent, 0.15)
    }
    contentItem: TimerPanel {
        objectName: popover.objectName + "Panel"
        // The popover's palette follows the theme in force; its content, left to itself, would
        // keep the colours the popover had when it opened.
        palette: popover.palette
        timer: popover.timer
        appearance: popover.appearance
    }
}
