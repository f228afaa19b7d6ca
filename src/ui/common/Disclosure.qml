pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// A titled block whose content shows only while it is open; closed at first. An optional symbol
// stands before the title.
ColumnLayout {
    id: disclosure
    required property AppearanceModel appearance
    required property string title
    property bool open: false
    property int textSize: 12
    property string glyph: ""
    property alias contentSpacing: body.spacing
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
            Glyph {
                visible: disclosure.glyph.length > 0
                Layout.preferredWidth: disclosure.textSize + 2
                Layout.preferredHeight: disclosure.textSize + 2
                name: disclosure.glyph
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
