pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// A full-width row of the drawer that leads elsewhere: its symbol and title, and a chevron.
KeyButton {
    id: row
    required property AppearanceModel appearance
    required property string glyph

    padding: 14
    ringRadius: 16
    Accessible.name: text
    contentItem: RowLayout {
        spacing: 8
        Glyph {
            Layout.preferredWidth: 14
            Layout.preferredHeight: 14
            name: row.glyph
            color: row.appearance.accent
        }
        Label {
            Layout.fillWidth: true
            text: row.text
            font.pixelSize: 13
            color: row.appearance.text
        }
        Glyph {
            Layout.preferredWidth: 11
            Layout.preferredHeight: 11
            name: "chevron.right"
            color: row.appearance.muted
        }
    }
    background: Rectangle {
        radius: 13
        color: Theme.alpha(row.appearance.accent, row.hovered ? 0.12 : 0.08)
    }
}
