pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// A segmented picker of the rhythm tab: one segment per title, `current` the chosen one (-1
// for none). Tab reaches it as one control; the arrows and a press choose.
FocusScope {
    id: picker
    required property AppearanceModel appearance
    required property var titles
    required property int current
    property string label: ""
    property int textSize: 11
    signal chosen(int index)

    implicitWidth: row.implicitWidth + 4
    implicitHeight: row.implicitHeight + 4
    activeFocusOnTab: true
    opacity: enabled ? 1 : Theme.disabledOpacity
    Accessible.role: Accessible.PageTabList
    Accessible.name: label

    function step(delta: int) {
        const from = picker.current < 0 ? (delta > 0 ? -1 : picker.titles.length) : picker.current
        const next = Math.max(0, Math.min(picker.titles.length - 1, from + delta))
        if (next !== picker.current) picker.chosen(next)
    }
    Keys.onLeftPressed: step(-1)
    Keys.onRightPressed: step(1)

    Rectangle {
        anchors.fill: parent
        radius: Theme.buttonRadius + 2
        color: Theme.alpha(picker.appearance.panel, 0.6)
        border.width: 1
        border.color: Theme.alpha(picker.appearance.accent, 0.25)
        FocusRing {
            shown: picker.activeFocus
            radius: parent.radius + 3
        }
    }
    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 2
        spacing: 2
        Repeater {
            model: picker.titles
            delegate: AbstractButton {
                id: segment
                required property string modelData
                required property int index
                readonly property bool selected: picker.current === index
                objectName: picker.objectName + "Segment" + index
                // Each as wide as its title asks, the rest shared out.
                Layout.fillWidth: true
                Layout.preferredWidth: implicitWidth
                focusPolicy: Qt.NoFocus
                padding: 5
                leftPadding: 6
                rightPadding: 6
                text: modelData
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData
                Accessible.checkable: true
                Accessible.checked: selected
                onClicked: {
                    picker.forceActiveFocus()
                    if (!selected) picker.chosen(index)
                }
                contentItem: Label {
                    horizontalAlignment: Text.AlignHCenter
                    text: segment.text
                    elide: Text.ElideRight
                    font.pixelSize: picker.textSize
                    color: segment.selected ? picker.appearance.background : picker.appearance.text
                }
                background: Rectangle {
                    radius: Theme.buttonRadius
                    color: segment.selected ? picker.appearance.accent
                                            : segment.hovered ? Theme.alpha(picker.appearance.accent, 0.1)
                                                              : "transparent"
                }
            }
        }
    }
}
