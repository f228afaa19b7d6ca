pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Selvo

// A text of the station settings that grows downwards with its text, from 2 to 5 lines, then
// scrolls. It hands on and shows its text as StationTextField does; Tab moves on rather than
// typing a tab (the cleaning would make it a space anyway).
ScrollView {
    id: box
    required property AppearanceModel appearance
    required property string stored
    property string placeholderText: ""
    signal edited(string text)

    // The height of one line as the field lays its text out (never a guess from the font size,
    // which shows a part of a sixth line on some fonts).
    readonly property real lineHeight: area.contentHeight / Math.max(1, area.lineCount)
    readonly property real margins: area.topPadding + area.bottomPadding
    implicitHeight: Math.max(2 * lineHeight + margins,
                             Math.min(5 * lineHeight + margins, area.implicitHeight))
    clip: true

    TextArea {
        id: area
        property bool showing: false
        function show(value: string) {
            showing = true
            text = value
            showing = false
        }
        Component.onCompleted: show(box.stored)
        onActiveFocusChanged: if (!activeFocus) show(box.stored)
        onTextChanged: if (!showing) box.edited(text)
        Connections {
            target: box
            function onStoredChanged() { if (!area.activeFocus) area.show(box.stored) }
        }

        placeholderText: box.placeholderText
        Accessible.name: box.placeholderText
        wrapMode: TextEdit.Wrap
        font.pixelSize: Theme.summarySize
        color: box.appearance.text
        placeholderTextColor: box.appearance.muted
        selectionColor: box.appearance.accent
        selectedTextColor: box.appearance.background
        Keys.onTabPressed: area.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
        Keys.onBacktabPressed: area.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
        background: Rectangle {
            radius: Theme.buttonRadius
            color: Theme.alpha(box.appearance.background, 0.5)
            border.width: area.activeFocus ? 2 : 1
            border.color: area.activeFocus ? box.appearance.accent
                                           : Theme.alpha(box.appearance.accent, 0.3)
        }
    }
}
