pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// A segmented picker: one segment per entry of `titles`, `values` the value of each; `value`
// is the chosen one and `chosen` reports a choice. The arrows move the choice.
FocusScope {
    id: picker
    required property AppearanceModel appearance
    required property var titles
    required property var values
    property int value: 0
    property string label: ""
    signal chosen(int value)

    readonly property int index: values.indexOf(value)

    implicitWidth: row.implicitWidth + 4
    implicitHeight: row.implicitHeight + 4
    activeFocusOnTab: true
    opacity: enabled ? 1 : Theme.disabledOpacity
    Accessible.role: Accessible.PageTabList
    Accessible.name: label

    function step(delta: int) {
        const next = Math.max(0, Math.min(picker.values.length - 1, picker.index + delta))
        if (next !== picker.index) picker.chosen(picker.values[next])
    }
    Keys.onLeftPressed: step(-1)
    Keys.onRightPressed: step(1)

    Rectangle {
        anchors.fill: parent
        radius: Theme.buttonRadius + 2
        color: Theme.alpha(picker.appearance.panel, 0.6)
        border.width: 1
        border.color: Theme.alpha(picker.appearance.accent, 0.3)
        FocusRing {
            shown: picker.activeFocus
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
                readonly property bool current: picker.index === index
                objectName: picker.objectName + "_" + index
                Layout.fillWidth: true
                focusPolicy: Qt.NoFocus
                padding: 6
                leftPadding: 14
                rightPadding: 14
                text: modelData
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData
                Accessible.checked: current
                onClicked: {
                    picker.forceActiveFocus()
                    if (!current) picker.chosen(picker.values[index])
                }
                contentItem: Label {
                    horizontalAlignment: Text.AlignHCenter
                    text: segment.text
                    font.pixelSize: Theme.linkTextSize
                    color: segment.current ? picker.appearance.background : picker.appearance.text
                }
                background: Rectangle {
                    radius: Theme.buttonRadius
                    color: segment.current ? picker.appearance.accent : "transparent"
                }
            }
        }
    }
}
