pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// A titled block whose content shows only while it is open; closed at first.
ColumnLayout {
    id: disclosure
    required property AppearanceModel appearance
    required property string title
    property bool open: false
    property int textSize: 12
    default property alias content: body.data

    spacing: 12

    KeyButton {
        objectName: disclosure.objectName + "Header"
        Layout.fillWidth: true
        implicitHeight: Math.max(28, header.implicitHeight)
        Accessible.name: disclosure.title
        Accessible.description: disclosure.open ? "Развернуто" : "Свернуто"
        onClicked: disclosure.open = !disclosure.open
        contentItem: RowLayout {
            id: header
            spacing: 8
            Glyph {
                Layout.preferredWidth: 10
                Layout.preferredHeight: 10
                name: disclosure.open ? "chevron.down" : "chevron.right"
                color: disclosure.appearance.accent
            }
            Label {
                Layout.fillWidth: true
                text: disclosure.title
                elide: Text.ElideRight
                font.pixelSize: disclosure.textSize
                color: disclosure.appearance.text
            }
        }
        background: Item {}
    }
    ColumnLayout {
        id: body
        Layout.fillWidth: true
        visible: disclosure.open
        spacing: 10
    }
}
