import QtQuick
import QtQuick.Layouts
import Selvo

// A 1-point line of white at 6 % between two parts of the studio.
Rectangle {
    property bool vertical: false

    Layout.fillWidth: !vertical
    Layout.fillHeight: vertical
    implicitWidth: 1
    implicitHeight: 1
    color: Theme.hairline
}
