import QtQuick
import QtQuick.Controls.Basic
import Selvo

// Two small texts at the two ends of a row, in the muted colour.
Item {
    id: row
    required property AppearanceModel appearance
    required property string leading
    required property string trailing
    property int size: 10

    implicitWidth: left.implicitWidth + right.implicitWidth + 8
    implicitHeight: Math.max(left.implicitHeight, right.implicitHeight)

    Label {
        id: left
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        text: row.leading
        font.pixelSize: row.size
        color: row.appearance.muted
    }
    Label {
        id: right
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: row.trailing
        font.pixelSize: row.size
        color: row.appearance.muted
    }
}
