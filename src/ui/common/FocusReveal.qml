import QtQuick
import Selvo

// Keeps the control that holds keyboard focus in view inside a scroll area: Tab never leads
// to a control hidden below the edge.
QtObject {
    id: reveal
    required property Flickable flickable
    property real margin: 12
    readonly property Item focusItem: flickable.Window.activeFocusItem

    onFocusItemChanged: show(focusItem)

    function inside(item: Item): bool {
        for (let p = item; p; p = p.parent) {
            if (p === flickable.contentItem)
                return true
        }
        return false
    }

    function show(item: Item) {
        if (!item || !inside(item))
            return
        const box = item.mapToItem(flickable.contentItem, 0, 0, item.width, item.height)
        const f = flickable
        if (f.contentHeight > f.height) {
            if (box.y < f.contentY)
                f.contentY = Math.max(0, box.y - margin)
            else if (box.y + box.height > f.contentY + f.height)
                f.contentY = Math.min(f.contentHeight - f.height, box.y + box.height - f.height + margin)
        }
        if (f.contentWidth > f.width) {
            if (box.x < f.contentX)
                f.contentX = Math.max(0, box.x - margin)
            else if (box.x + box.width > f.contentX + f.width)
                f.contentX = Math.min(f.contentWidth - f.width, box.x + box.width - f.width + margin)
        }
    }
}
