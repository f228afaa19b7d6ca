import QtQuick
import QtQuick.Layouts

// A thin line across its column, or down its row when `vertical`.
Rectangle {
    property bool vertical: false
    Layout.fillWidth: !vertical
    Layout.fillHeight: vertical
    implicitWidth: 1
    implicitHeight: 1
    color: Theme.sleepDivider
}
