pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The retail tab: one card per venue preset (the one in force marked), the day-curve switch
// and the way back to the listener's own sound.
ColumnLayout {
    id: tab
    required property AppearanceModel appearance
    required property RetailTabModel retail

    spacing: 16

    Label {
        Layout.fillWidth: true
        text: "Подбери характер музыки для своего места. Применение сохраняет прежний микс и не запускает плеер."
        font.pixelSize: Theme.summarySize
        color: tab.appearance.muted
        wrapMode: Text.WordWrap
    }

    Repeater {
        model: tab.retail
        delegate: Rectangle {
            id: card
            required property int index
            required property string presetId
            required property string name
            required property string detail
            required property bool active
            required property string applyTitle
            objectName: "retailCard_" + presetId
            Layout.fillWidth: true
            implicitHeight: cardColumn.implicitHeight + 32
            radius: 16
            color: Theme.alpha(tab.appearance.accent, 0.07)

            ColumnLayout {
                id: cardColumn
                anchors.fill: parent
                anchors.margins: 16
                spacing: 9
                RowLayout {
                    Layout.fillWidth: true
                    Label {
                        text: card.name
                        font.pixelSize: Theme.cardTitleSize
                        font.weight: Font.DemiBold
                        color: tab.appearance.text
                    }
                    Item { Layout.fillWidth: true }
                    Glyph {
                        objectName: "retailCheck"
                        visible: card.active
                        Layout.preferredWidth: 18
                        Layout.preferredHeight: 18
                        name: "checkmark.circle.fill"
                        color: tab.appearance.accent
                    }
                }
                Label {
                    Layout.fillWidth: true
                    text: card.detail
                    font.pixelSize: Theme.placeholderTextSize
                    color: tab.appearance.muted
                    wrapMode: Text.WordWrap
                }
                StationButton {
                    objectName: "retailApply_" + card.presetId
                    appearance: tab.appearance
                    text: card.applyTitle
                    onClicked: tab.retail.apply(card.index)
                }
            }
        }
    }

    StationSwitch {
        objectName: "daytimeSwitch"
        Layout.fillWidth: true
        appearance: tab.appearance
        text: "Менять характер по времени суток"
        on: tab.retail.daytimeAuto
        onToggledTo: value => tab.retail.daytimeAuto = value
    }
    Label {
        Layout.fillWidth: true
        text: "Используется местное время устройства. Утром и вечером профиль мягче; днём — подвижнее. Музыка обновляется при смене часа."
        font.pixelSize: Theme.placeholderTextSize
        color: tab.appearance.muted
        wrapMode: Text.WordWrap
    }
    StationButton {
        objectName: "restoreRetail"
        appearance: tab.appearance
        text: "Вернуть мой микс"
        enabled: tab.retail.canRestore
        onClicked: tab.retail.restore()
    }
}
