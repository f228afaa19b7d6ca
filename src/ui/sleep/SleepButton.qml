pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Selvo

// A standard button of the sleep window.
KeyButton {
    id: button
    property bool prominent: false
    property int textSize: 12

    padding: 7
    leftPadding: 13
    rightPadding: 13
    ringRadius: Theme.buttonRadius + 3
    Accessible.name: text

    contentItem: Text {
        text: button.text
        font.pixelSize: button.textSize
        color: button.prominent ? Theme.sleepBackground : Theme.sleepText
        opacity: button.enabled ? 1 : 0.4
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: Theme.buttonRadius
        color: button.prominent ? Theme.alpha(Theme.sleepAccent, button.enabled ? 1 : 0.35)
                                : Theme.alpha("white", button.pressed ? 0.16
                                                                      : button.hovered ? 0.11 : 0.07)
        border.width: 1
        border.color: Theme.alpha("white", 0.12)
    }
}
