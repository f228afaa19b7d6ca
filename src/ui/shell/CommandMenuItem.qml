pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// A menu command with its keyboard shortcut written beside it.
MenuItem {
    id: item
    property string keys: ""

    contentItem: RowLayout {
        spacing: 24
        Label {
            Layout.fillWidth: true
            text: item.text
            color: item.highlighted ? item.palette.highlightedText : item.palette.text
            elide: Text.ElideRight
        }
        Label {
            text: item.keys
            color: item.highlighted ? item.palette.highlightedText : item.palette.placeholderText
        }
    }
}
