pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The drum editor's sheet: a "Готово" row (Escape closes the sheet too, before anything under
// it) above the editor, which scrolls when the window is short.
Popup {
    id: sheet
    required property DrumEditorModel drums
    required property AppearanceModel appearance

    modal: true
    dim: true
    closePolicy: Popup.CloseOnEscape
    focus: true
    anchors.centerIn: parent
    width: Math.min(600, parent ? parent.width - 40 : 600)
    height: Math.min(650, parent ? parent.height - 40 : 650)
    padding: 0

    background: Rectangle {
        color: sheet.appearance.panel
        radius: Theme.popupRadius
    }

    contentItem: ColumnLayout {
        spacing: 0
        // The sheet's palette follows the theme in force; its content, left to itself, would
        // keep the colours the sheet had when it opened.
        palette: sheet.palette
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: Theme.sheetPadding
            Item { Layout.fillWidth: true }
            LinkButton {
                objectName: "drumSheetDone"
                appearance: sheet.appearance
                text: "Готово"
                onClicked: sheet.close()
            }
        }
        ScrollArea {
            id: scroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            indicators: true
            horizontalPadding: Math.max(24, (width - 680) / 2)
            verticalPadding: 24
            DrumEditor {
                Layout.fillWidth: true
                drums: sheet.drums
                appearance: sheet.appearance
            }
            Item { Layout.fillHeight: true }
        }
    }
}
