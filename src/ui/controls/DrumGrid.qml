pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The own bar: kick, snare and hat, each four beats of four steps. One cell at a time is in the
// Tab order; the arrow keys move between cells, Enter switches the focused one.
Item {
    id: grid
    required property DrumGridModel cells
    required property DrumEditorModel drums
    required property AppearanceModel appearance
    // The cell the Tab key leads to.
    property int focusIndex: 0

    readonly property real titleHeight: 18
    readonly property real beatHeight: 12
    readonly property real cellHeight: 42
    readonly property real rowGap: 16
    readonly property real rowHeight: titleHeight + 8 + beatHeight + 5 + cellHeight
    readonly property real groupGap: 8
    readonly property real cellGap: 3
    readonly property real groupWidth: (width - 3 * groupGap) / 4
    readonly property real cellWidth: (groupWidth - 3 * cellGap) / 4

    implicitWidth: 500
    implicitHeight: 3 * rowHeight + 2 * rowGap

    function rowTop(row: int): real {
        return row * (rowHeight + rowGap)
    }
    function groupLeft(beat: int): real {
        return beat * (groupWidth + groupGap)
    }
    function moveFocus(from: int, rows: int, steps: int) {
        const target = cellRepeater.itemAt(grid.cells.neighbour(from, rows, steps))
        if (target)
            target.forceActiveFocus(Qt.TabFocusReason)
    }

    Repeater {
        model: grid.cells.rowTitles
        delegate: Label {
            required property string modelData
            required property int index
            y: grid.rowTop(index)
            height: grid.titleHeight
            verticalAlignment: Text.AlignVCenter
            text: modelData
            font.pixelSize: 13
            font.weight: Font.Medium
            color: grid.appearance.text
        }
    }
    Repeater {
        model: 12
        delegate: Label {
            required property int index
            readonly property int beat: index % 4
            x: grid.groupLeft(beat)
            y: grid.rowTop(Math.floor(index / 4)) + grid.titleHeight + 8
            width: grid.groupWidth
            height: grid.beatHeight
            horizontalAlignment: Text.AlignHCenter
            text: beat + 1
            font.pixelSize: 9
            color: grid.appearance.muted
        }
    }
    Repeater {
        id: cellRepeater
        model: grid.cells
        delegate: KeyButton {
            id: cell
            required property int index
            required property int row
            required property int step
            required property bool on
            required property string label
            required property string stateText
            required property real fillOpacity
            required property real outlineOpacity
            objectName: "drumCell" + row + "_" + step
            x: grid.groupLeft(Math.floor(step / 4)) + (step % 4) * (grid.cellWidth + grid.cellGap)
            y: grid.rowTop(row) + grid.titleHeight + 8 + grid.beatHeight + 5
            width: grid.cellWidth
            height: grid.cellHeight
            focusPolicy: index === grid.focusIndex ? Qt.StrongFocus : Qt.ClickFocus
            ringRadius: 5
            Accessible.name: label
            Accessible.description: stateText
            Accessible.selected: on
            onActiveFocusChanged: if (activeFocus) grid.focusIndex = index
            onClicked: grid.drums.toggle(row, step)
            Keys.onLeftPressed: grid.moveFocus(index, 0, -1)
            Keys.onRightPressed: grid.moveFocus(index, 0, 1)
            Keys.onUpPressed: grid.moveFocus(index, -1, 0)
            Keys.onDownPressed: grid.moveFocus(index, 1, 0)
            background: Rectangle {
                radius: 5
                color: Theme.alpha(grid.appearance.accent, cell.fillOpacity)
                border.width: 1
                border.color: Theme.alpha(grid.appearance.accent, cell.outlineOpacity)
            }
        }
    }
}
