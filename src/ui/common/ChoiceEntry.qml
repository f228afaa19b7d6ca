pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Selvo

// One entry of a pop-up list: the entry under the pointer or the arrows filled with the
// highlight and written in the highlighted-text colour (the light fill of the plain style would
// leave it at about 1.5:1), the chosen one in bold, a long one ended by "…".
ItemDelegate {
    id: entry
    required property ComboBox comboBox
    required property int index

    width: ListView.view ? ListView.view.width : implicitWidth
    text: comboBox.textAt(index)
    highlighted: comboBox.highlightedIndex === index
    hoverEnabled: comboBox.hoverEnabled
    font.pixelSize: comboBox.font.pixelSize
    font.weight: comboBox.currentIndex === index ? Font.DemiBold : Font.Normal

    contentItem: Text {
        text: entry.text
        textFormat: Text.PlainText
        font: entry.font
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: entry.highlighted ? entry.comboBox.palette.highlightedText
                                 : entry.comboBox.palette.text
    }
    background: Rectangle {
        implicitWidth: 100
        implicitHeight: 40
        visible: entry.down || entry.highlighted
        color: entry.highlighted ? entry.comboBox.palette.highlight : entry.comboBox.palette.midlight
    }
}
