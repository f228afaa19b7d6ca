pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// One sound mode: its icon, title and detail; accent-coloured while it owns the sound.
KeyButton {
    id: card
    required property AppearanceModel appearance
    required property int modeIndex
    required property string modeTitle
    required property string modeDetail
    required property string modeIcon
    required property bool selected

    readonly property color ink: selected ? appearance.accent : appearance.text

    ringRadius: Theme.cardRadius + 3
    padding: Theme.cardPadding
    implicitHeight: Math.max(Theme.cardMinHeight, implicitContentHeight + topPadding + bottomPadding)
    Accessible.name: modeTitle
    Accessible.description: modeDetail
    Accessible.checkable: true
    Accessible.checked: selected
    // Arrows step from card to card, as Tab and Shift+Tab do.
    Keys.onLeftPressed: step(false)
    Keys.onUpPressed: step(false)
    Keys.onRightPressed: step(true)
    Keys.onDownPressed: step(true)

    function step(forward: bool) {
        const next = nextItemInFocusChain(forward)
        if (next)
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }

    contentItem: ColumnLayout {
        spacing: 10
        RowLayout {
            Layout.fillWidth: true
            Glyph {
                Layout.preferredWidth: Theme.cardIconSize
                Layout.preferredHeight: Theme.cardIconSize
                name: card.modeIcon
                color: card.ink
            }
            Item { Layout.fillWidth: true }
            Glyph {
                visible: card.selected
                Layout.preferredWidth: Theme.cardCheckSize
                Layout.preferredHeight: Theme.cardCheckSize
                name: "checkmark.circle.fill"
                color: card.ink
            }
        }
        Label {
            Layout.fillWidth: true
            text: card.modeTitle
            font.pixelSize: Theme.cardTitleSize
            font.weight: Font.Medium
            color: card.ink
            maximumLineCount: 2
            wrapMode: Text.WordWrap
            elide: Text.ElideRight
        }
        Label {
            Layout.fillWidth: true
            text: card.modeDetail
            font.pixelSize: Theme.cardDetailSize
            color: card.appearance.muted
            maximumLineCount: 3
            wrapMode: Text.WordWrap
            elide: Text.ElideRight
        }
        Item { Layout.fillHeight: true }
    }

    background: Rectangle {
        radius: Theme.cardRadius
        color: card.selected ? Theme.alpha(card.appearance.accent, 0.12)
                             : Theme.alpha(card.appearance.panel, card.hovered ? 0.85 : 0.6)
        border.width: 1
        border.color: Theme.alpha(card.appearance.accent, card.selected ? 0.4 : 0.05)
    }
}
