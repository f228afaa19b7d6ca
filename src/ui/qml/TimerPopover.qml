pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The timer popover of one of the two players. One flag opens it; it shows only at the button
// that opened it, above that button.
Popup {
    id: popover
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

    background: Rectangle {
        radius: Theme.popupRadius
        color: popover.appearance.panel
        border.width: 1
        border.color: Theme.alpha(popover.appearance.accent, 0.15)
    }
    contentItem: ColumnLayout {
        spacing: 16
        // The timer panel's place: its choices set the timer or the work/break cycle and
        // close the popover.
        Placeholder {
            objectName: "timerPanelPlaceholder"
            Layout.fillWidth: true
            appearance: popover.appearance
            heading: "Таймер"
            description: "Здесь появятся таймер на 15, 30, 60 и 90 минут и цикл работы с перерывами."
        }
    }
}
