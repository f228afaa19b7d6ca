pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// One music theme to choose: its symbol, title and description; the current one is tinted and
// checked.
KeyButton {
    id: card
    required property AppearanceModel appearance
    required property string title
    required property string symbol
    required property string description
    required property bool current

    padding: 12
    ringRadius: 11
    Accessible.name: title
    Accessible.description: description
    Accessible.checkable: true
    Accessible.checked: current

    contentItem: RowLayout {
        spacing: 12
        Item {
            Layout.preferredWidth: 25
            Layout.preferredHeight: 22
            Layout.alignment: Qt.AlignTop
            Glyph {
                anchors.centerIn: parent
                width: 20
                height: 20
                name: card.symbol
                color: card.appearance.accent
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 6
            RowLayout {
                Layout.fillWidth: true
                Label {
                    Layout.fillWidth: true
                    text: card.title
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    color: card.appearance.text
                }
                Glyph {
                    visible: card.current
                    Layout.preferredWidth: 10
                    Layout.preferredHeight: 10
                    name: "checkmark"
                    color: card.appearance.accent
                }
            }
            Label {
                Layout.fillWidth: true
                text: card.description
                wrapMode: Text.WordWrap
                lineHeight: 1.3
                font.pixelSize: 9
                color: card.appearance.muted
            }
        }
    }
    background: Rectangle {
        radius: 11
        color: Theme.alpha(card.appearance.accent, card.current ? 0.09 : 0.025)
    }
}
