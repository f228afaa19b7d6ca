pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Selvo

// What a closed pop-up list shows: the chosen entry, ended by "…" when it is longer than the
// box (the plain style's own field would cut it off).
Text {
    required property ComboBox comboBox

    leftPadding: 12
    rightPadding: 1
    text: comboBox.displayText
    textFormat: Text.PlainText
    font: comboBox.font
    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
    color: comboBox.palette.buttonText
}
