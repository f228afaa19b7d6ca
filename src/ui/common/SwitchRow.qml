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
    indicator: SwitchTrack {
        x: row.width - width
        y: row.topPadding + (row.availableHeight - height) / 2
        appearance: row.appearance
        on: row.checked
        ring: row.visualFocus
    }
}
