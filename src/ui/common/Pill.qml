pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// A small status label with its symbol, outlined by a capsule.
Rectangle {
    id: pill
    required property AppearanceModel appearance
    required property string text
    required property string icon

    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 14
    radius: height / 2
    color: "transparent"
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.07)

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 5
        Glyph {
            Layout.preferredWidth: 10
            Layout.preferredHeight: 10
            name: pill.icon
            color: pill.appearance.muted
        }
        Label {
            text: pill.text
            font.pixelSize: 9
            color: pill.appearance.muted
        }
    }
}
