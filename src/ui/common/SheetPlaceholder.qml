pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// A sheet of the main window whose content is still to come: a "Готово" row (Escape closes it
// too) above a description of what the sheet will hold.
Popup {
    id: sheet
    required property AppearanceModel appearance
    required property string heading
    required property string description
    property int minimumWidth: 600
    property int minimumHeight: 650

    modal: true
    dim: true
    closePolicy: Popup.CloseOnEscape
    focus: true
    anchors.centerIn: parent
    width: Math.min(minimumWidth, parent ? parent.width - 40 : minimumWidth)
    height: Math.min(minimumHeight, parent ? parent.height - 40 : minimumHeight)
    padding: 0

    background: Rectangle {
        color: sheet.appearance.panel
        radius: Theme.popupRadius
    }

    contentItem: ColumnLayout {
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: Theme.sheetPadding
            Item { Layout.fillWidth: true }
            LinkButton {
                appearance: sheet.appearance
                text: "Готово"
                onClicked: sheet.close()
            }
        }
        Placeholder {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            appearance: sheet.appearance
            heading: sheet.heading
            description: sheet.description
        }
        Item { Layout.fillHeight: true }
    }
}
