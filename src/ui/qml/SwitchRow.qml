pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// A switch with a title and a line under it. Enter flips it, as a press does.
Switch {
    id: row
    required property AppearanceModel appearance
    required property string title
    required property string detail

    focusPolicy: Qt.StrongFocus
    padding: 0
    // The text on the left, the switch at the right edge.
    rightPadding: indicator.width + 12
    Accessible.name: title
    Accessible.description: detail
    Keys.onReturnPressed: flip()
    Keys.onEnterPressed: flip()

    function flip() {
        toggle()
        toggled()
    }

    contentItem: ColumnLayout {
        spacing: 4
        Label {
            Layout.fillWidth: true
            text: row.title
            font.pixelSize: 13
            color: row.appearance.text
        }
        Label {
            Layout.fillWidth: true
            visible: text.length > 0
            text: row.detail
            wrapMode: Text.WordWrap
            font.pixelSize: 10
            color: row.appearance.muted
        }
    }
    indicator: Rectangle {
        x: row.width - width
        y: row.topPadding + (row.availableHeight - height) / 2
        implicitWidth: 38
        implicitHeight: 22
        radius: height / 2
        color: row.checked ? row.appearance.accent : Theme.alpha(row.appearance.muted, 0.3)
        Rectangle {
            x: row.checked ? parent.width - width - 2 : 2
            y: 2
            width: parent.height - 4
            height: width
            radius: width / 2
            color: row.checked ? row.appearance.background : row.appearance.text
        }
        FocusRing {
            shown: row.visualFocus
            radius: parent.radius + 3
        }
    }
}
