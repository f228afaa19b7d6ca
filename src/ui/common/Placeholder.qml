pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// What a part of the window that is still to come will hold.
ColumnLayout {
    id: placeholder
    required property AppearanceModel appearance
    required property string heading
    required property string description

    spacing: 8
    Label {
        Layout.fillWidth: true
        text: placeholder.heading
        font.pixelSize: Theme.placeholderTitleSize
        font.weight: Font.Medium
        color: placeholder.appearance.text
        wrapMode: Text.WordWrap
    }
    Label {
        Layout.fillWidth: true
        text: placeholder.description
        font.pixelSize: Theme.placeholderTextSize
        color: placeholder.appearance.muted
        wrapMode: Text.WordWrap
    }
}
