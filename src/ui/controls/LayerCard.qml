pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The card of one sound layer over its LayerCardModel. Collapsed: the title, the summary line,
// the volume in percent and the volume slider. Expanded: the description, the shape pad with
// its two axis sliders, the four corners and "Как в теме". While a ritual runs the character
// editor and the volume are read-only and the card says so; it still opens and closes.
//
// The owner keeps which card is open: it passes `expanded` and follows `expansionRequested`.
Rectangle {
    id: root
    required property LayerCardModel card
    required property AppearanceModel appearance
    required property bool expanded
    // The header asks to open (true) or close (false) the card.
    signal expansionRequested(bool expanded)

    implicitHeight: column.implicitHeight + 28
    radius: 17
    color: Theme.alpha(appearance.panel, 0.68)
    border.width: 1
    border.color: Theme.alpha(appearance.accent, expanded ? 0.22 : 0.07)

    // A card that leaves the screen commits what was edited in it.
    onVisibleChanged: if (!visible) root.card.editEnded()

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 14
        spacing: 12

        KeyButton {
            objectName: "layerHeader" + root.card.layer
            Layout.fillWidth: true
            implicitHeight: Math.max(44, header.implicitHeight)
            Accessible.name: root.card.headerName
            Accessible.description: root.card.headerValue(root.expanded)
            onClicked: root.expansionRequested(!root.expanded)
            contentItem: RowLayout {
                id: header
                spacing: 10
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Label {
                        Layout.fillWidth: true
                        text: root.card.title
                        elide: Text.ElideRight
                        font.pixelSize: 12
                        font.weight: Font.Medium
                        color: root.appearance.text
                    }
                    Label {
                        objectName: "layerSummary" + root.card.layer
                        Layout.fillWidth: true
                        text: root.card.summary
                        elide: Text.ElideRight
                        font.pixelSize: 9
                        color: root.appearance.muted
                    }
                }
                Label {
                    objectName: "layerVolume" + root.card.layer
                    Layout.leftMargin: 6
                    Layout.preferredWidth: 32
                    horizontalAlignment: Text.AlignRight
                    text: root.card.volumeText
                    font.pixelSize: 10
                    color: root.appearance.muted
                }
                Glyph {
                    Layout.preferredWidth: 10
                    Layout.preferredHeight: 10
                    name: root.expanded ? "chevron.up" : "chevron.down"
                    color: root.appearance.accent
                }
            }
            background: Item {}
        }

        UnitSlider {
            objectName: "layerLevel" + root.card.layer
            Layout.fillWidth: true
            appearance: root.appearance
            enabled: !root.card.locked
            opacity: enabled ? 1 : 0.45
            value: root.card.level
            Accessible.name: root.card.volumeName
            onMoved: {
                root.card.setLevel(value)
                if (!pressed)
                    root.card.editEnded()
            }
            onPressedChanged: if (!pressed) root.card.editEnded()
        }

        Label {
            visible: root.expanded
            Layout.fillWidth: true
            text: root.card.description
            wrapMode: Text.WordWrap
            font.pixelSize: 10
            color: root.appearance.muted
        }

        Row {
            objectName: "layerLock" + root.card.layer
            visible: root.expanded && root.card.locked
            spacing: 5
            Glyph {
                anchors.verticalCenter: parent.verticalCenter
                width: 10
                height: 10
                name: "lock"
                color: root.appearance.accent
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: "Настройки задаёт ритуал"
                font.pixelSize: 9
                color: root.appearance.accent
            }
        }

        RowLayout {
            visible: root.expanded && !root.card.locked && root.card.silent
            Layout.fillWidth: true
            spacing: 4
            Label {
                Layout.fillWidth: true
                text: "Добавь громкость, чтобы услышать слой."
                wrapMode: Text.WordWrap
                font.pixelSize: 9
                color: root.appearance.muted
            }
            LinkButton {
                objectName: "layerEnable" + root.card.layer
                implicitHeight: 44
                appearance: root.appearance
                text: "Включить"
                textSize: 10
                Accessible.name: root.card.enableName
                onClicked: root.card.enableLayer()
            }
        }

        ColumnLayout {
            visible: root.expanded
            Layout.fillWidth: true
            spacing: 12
            enabled: !root.card.locked
            opacity: root.card.locked ? 0.45 : 1

            LayerPad {
                id: pad
                objectName: "layerPad" + root.card.layer
                Layout.fillWidth: true
                Layout.preferredHeight: 174
                valueX: root.card.complexity
                valueY: root.card.warmth
                panel: root.appearance.panel
                accent: root.appearance.accent
                muted: root.appearance.muted
                Accessible.ignored: true
                onMoved: (x, y) => root.card.setShape(x, y)
                onEditEnded: root.card.editEnded()
                FocusRing {
                    shown: pad.activeFocus
                    radius: 17
                }
            }
            AxisSlider {
                objectName: "layerComplexity" + root.card.layer
                Layout.fillWidth: true
                appearance: root.appearance
                title: "Сложность"
                word: root.card.complexityWord
                low: "Проще"
                high: "Сложнее"
                value: root.card.complexity
                name: root.card.complexityName
                valueText: root.card.complexityValue
                hint: root.card.complexityHint
                onMoved: v => root.card.setComplexity(v)
                onEditEnded: root.card.editEnded()
            }
            AxisSlider {
                objectName: "layerWarmth" + root.card.layer
                Layout.fillWidth: true
                appearance: root.appearance
                title: "Тембр"
                word: root.card.warmthWord
                low: "Холоднее"
                high: "Теплее"
                value: root.card.warmth
                name: root.card.warmthName
                valueText: root.card.warmthValue
                hint: root.card.warmthHint
                onMoved: v => root.card.setWarmth(v)
                onEditEnded: root.card.editEnded()
            }
            GridLayout {
                Layout.fillWidth: true
                columns: 2
                rowSpacing: 6
                columnSpacing: 6
                Repeater {
                    model: root.card.cornerTexts
                    delegate: KeyButton {
                        id: corner
                        required property string modelData
                        required property int index
                        objectName: "layerCorner" + root.card.layer + "_" + index
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.minimumWidth: 10
                        implicitHeight: Math.max(44, cornerText.implicitHeight + 12)
                        ringRadius: 10
                        text: modelData
                        Accessible.name: root.card.cornerNames[index]
                        onClicked: root.card.chooseCorner(index)
                        contentItem: Label {
                            id: cornerText
                            text: corner.text
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            wrapMode: Text.WordWrap
                            font.pixelSize: 9
                            color: root.appearance.text
                        }
                        background: Rectangle {
                            radius: 10
                            color: Theme.alpha(root.appearance.accent, corner.pressed ? 0.16 : 0.07)
                        }
                    }
                }
            }
        }

        KeyButton {
            objectName: "layerReset" + root.card.layer
            visible: root.expanded
            enabled: !root.card.locked
            opacity: enabled ? 1 : 0.45
            implicitHeight: Math.max(44, reset.implicitHeight)
            Accessible.name: root.card.resetName
            Accessible.description: "Громкость слоя сохраняется"
            onClicked: root.card.reset()
            contentItem: RowLayout {
                id: reset
                spacing: 6
                Glyph {
                    Layout.preferredWidth: 11
                    Layout.preferredHeight: 11
                    name: "arrow.counterclockwise"
                    color: root.appearance.accent
                }
                Label {
                    text: "Как в теме"
                    font.pixelSize: 10
                    color: root.appearance.text
                }
            }
            background: Item {}
        }
    }
}
