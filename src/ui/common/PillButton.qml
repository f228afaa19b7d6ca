pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Selvo

// A pill that does something when pressed.
KeyButton {
    id: button
    required property AppearanceModel appearance
    required property string symbol

    ringRadius: height / 2 + 3
    Accessible.name: text
    contentItem: Pill {
        appearance: button.appearance
        text: button.text
        icon: button.symbol
        opacity: button.pressed ? 0.7 : 1
    }
    background: Item {}
}
