pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Selvo

// A labelled switch of the station studio: its state comes from the settings and a click asks
// for the other one (`toggledTo`); the settings then set it. Enter switches it too.
Switch {
    id: control
    required property AppearanceModel appearance
    required property bool on
    signal toggledTo(bool on)

    checked: on
    focusPolicy: Qt.StrongFocus
    onToggled: {
        const wanted = checked
        checked = Qt.binding(() => control.on)
        control.toggledTo(wanted)
    }
    Keys.onReturnPressed: control.toggledTo(!control.on)
    Keys.onEnterPressed: control.toggledTo(!control.on)
    Accessible.name: text

    indicator: SwitchTrack {
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        appearance: control.appearance
        on: control.checked
        ring: control.visualFocus
    }
    contentItem: Label {
        leftPadding: control.indicator.width + control.spacing
        verticalAlignment: Text.AlignVCenter
        text: control.text
        font.pixelSize: Theme.summarySize
        color: control.appearance.text
        wrapMode: Text.WordWrap
    }
}
