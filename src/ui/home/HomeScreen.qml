pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The simple way to listen: the orb and the current mode, the mode cards by category, and the
// ways to the station studio and the community.
Item {
    id: screen
    required property HomeModel home
    required property ProgrammeCardModel programme
    required property AppearanceModel appearance
    required property bool playing
    required property bool reduceMotion
    required property url communityUrl
    signal stationRequested(int tab)

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: Theme.headerSideMargin
            Layout.rightMargin: Theme.headerSideMargin
            Layout.topMargin: Theme.headerVerticalMargin
            Layout.bottomMargin: Theme.headerVerticalMargin
            Label {
                text: "selvo"
                font.pixelSize: Theme.wordmarkSize
                font.weight: Font.Medium
                font.letterSpacing: -1.2
                color: screen.appearance.text
            }
            Item { Layout.fillWidth: true }
            Label {
                text: "МУЗЫКА ДЛЯ ТВОЕГО МОМЕНТА"
                font.pixelSize: Theme.captionSize
                font.letterSpacing: 1.3
                color: screen.appearance.muted
            }
        }

        // One column, centred, at most 760 points wide. A resize lays the cards and texts out
        // anew, so it shows the column from its top again, the orb in view.
        ScrollArea {
            id: scroll
            objectName: "homeScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            horizontalPadding: Math.max(Theme.columnSideMargin, (width - Theme.columnMaxWidth) / 2)
            spacing: Theme.columnSpacing
            indicators: true
            onWidthChanged: showTop()
            onHeightChanged: showTop()

            function showTop() {
                contentY = 0
                revealFocus()
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 9
                ThemeOrb {
                    objectName: "homeOrb"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.orbHeight
                    appearanceKey: screen.appearance.key
                    playing: screen.playing
                    reduceMotion: screen.reduceMotion
                    Accessible.ignored: true
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: screen.home.title
                    font.pixelSize: Theme.modeTitleSize
                    font.weight: Font.Light
                    color: screen.appearance.text
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.maximumWidth: Theme.summaryMaxWidth
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: screen.home.summary
                    wrapMode: Text.WordWrap
                    font.pixelSize: Theme.summarySize
                    color: screen.appearance.muted
                }
            }

            Repeater {
                model: screen.home.categories
                delegate: ColumnLayout {
                    id: category
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: 12
                    Label {
                        text: category.modelData.name
                        font.pixelSize: Theme.categorySize
                        font.weight: Font.Medium
                        color: screen.appearance.muted
                    }
                    // The cards of one row share the height of the tallest.
                    GridLayout {
                        id: grid
                        Layout.fillWidth: true
                        readonly property real cellWidth: (scroll.width - 2 * scroll.horizontalPadding
                                                           - 3 * Theme.gridSpacing) / 4
                        columns: 4
                        columnSpacing: Theme.gridSpacing
                        rowSpacing: Theme.gridSpacing
                        Repeater {
                            model: category.modelData.modes
                            delegate: ModeCard {
                                required property var modelData
                                objectName: "modeCard" + modelData.index
                                Layout.preferredWidth: Math.max(10, grid.cellWidth)
                                Layout.fillHeight: true
                                appearance: screen.appearance
                                modeIndex: modelData.index
                                modeTitle: modelData.title
                                modeDetail: modelData.detail
                                modeIcon: modelData.icon
                                selected: screen.home.selectedMode === modelData.index
                                onClicked: screen.home.chooseMode(modeIndex)
                            }
                        }
                    }
                }
            }

            RowLayout {
                spacing: 12
                LinkButton {
                    appearance: screen.appearance
                    glyph: "storefront"
                    text: "Для пространства"
                    onClicked: screen.stationRequested(0)
                }
                LinkButton {
                    appearance: screen.appearance
                    glyph: "radio"
                    text: "Станция бренда"
                    onClicked: screen.stationRequested(1)
                }
                LinkButton {
                    appearance: screen.appearance
                    glyph: "person.2"
                    text: "Сообщество"
                    // Only a valid address reaches here; without one there is no link.
                    visible: screen.communityUrl.toString() !== ""
                    onClicked: Qt.openUrlExternally(screen.communityUrl)
                }
            }

            ProgrammeCard {
                objectName: "programmeCard"
                Layout.fillWidth: true
                model: screen.programme
                appearance: screen.appearance
            }
            // The space below the column.
            Item { Layout.fillHeight: true }
        }
    }
}
