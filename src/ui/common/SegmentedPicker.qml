pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// One of a few choices side by side, the chosen one filled.
Rectangle {
    id: picker
    required property AppearanceModel appearance
    required property string label
    required property var titles
    required property int current
    // A segment chosen by the listener.
    signal chosen(int index)

    implicitHeight: 30
    radius: Theme.buttonRadius
    color: Theme.alpha(appearance.panel, 0.6)
    border.width: 1
    border.color: Theme.alpha(appearance.accent, 0.3)
    Accessible.role: Accessible.Grouping
    Accessible.name: label

    RowLayout {
        anchors.fill: parent
        anchors.margins: 2
        spacing: 2
        Repeater {
            model: picker.titles
            delegate: KeyButton {
                id: segment
                required property string modelData
                required property int index
                readonly property bool selected: picker.current === index
                objectName: picker.objectName + index
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                text: modelData
                ringRadius: Theme.buttonRadius - 1
                Accessible.role: Accessible.RadioButton
                Accessible.name: modelData
                Accessible.checkable: true
                Accessible.checked: selected
                onClicked: picker.chosen(index)
                contentItem: Label {
                    text: segment.text
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: 11
                    color: segment.selected ? picker.appearance.background : picker.appearance.text
                }
                background: Rectangle {
                    radius: Theme.buttonRadius - 1
                    color: segment.selected ? picker.appearance.accent
                                            : segment.hovered ? Theme.alpha(picker.appearance.accent, 0.1)
                                                              : "transparent"
                }
            }
        }
    }
}
