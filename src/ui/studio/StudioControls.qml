import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The studio's control column: the tab bar and, below it, the content of the chosen tab. Each
// tab's content is one component of the host below; a section that names no tab shows the
// favourites, with no tab underlined. (Components stay unbound here: this Qt's Loader makes
// their items in a context of its own.)
ColumnLayout {
    id: controls
    required property StudioModel studio
    required property RhythmControlsModel rhythm
    required property AppearanceModel appearance
    required property ViewState viewState
    required property AdaptationModel adaptation
    required property MusicControlsModel music
    required property MixerModel mixer
    required property FavoritesModel favorites
    // Whether the tab's content scrolls in the column; when it does not, the column is as tall
    // as the content and scrolls with what holds it.
    property bool scrolls: true
    // The music tab asks for the drum editor.
    signal drumsRequested()
    // Another tab's content shows, from its top.
    signal tabShown()

    spacing: 0

    RowLayout {
        id: tabBar
        Layout.fillWidth: true
        Layout.topMargin: 28
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        spacing: 8
        Repeater {
            model: controls.studio.tabs
            delegate: KeyButton {
                id: tab
                required property string modelData
                required property int index
                readonly property bool selected: controls.studio.selectedTab === index
                objectName: "tab" + index
                Layout.fillWidth: true
                text: modelData
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData
                Accessible.checkable: true
                Accessible.checked: selected
                onClicked: controls.studio.chooseTab(modelData)
                contentItem: ColumnLayout {
                    spacing: 12
                    Label {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: tab.text
                        font.pixelSize: 11
                        // Shrinks to 80 % before it is cut.
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 9
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        color: tab.selected ? Qt.rgba(1, 1, 1, 0.9) : controls.appearance.muted
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 1
                        color: tab.selected ? controls.appearance.accent : "transparent"
                    }
                }
                background: Item {}
            }
        }
    }

    ScrollArea {
        id: content
        objectName: "tabScroll"
        Layout.fillWidth: true
        Layout.fillHeight: controls.scrolls
        implicitHeight: controls.scrolls ? 0 : naturalHeight
        horizontalPadding: 24
        verticalPadding: 24
        spacing: 22

        function showTop() {
            contentY = 0
            controls.tabShown()
        }
        // Another rhythm page opens at its top too, under the page picker.
        Connections {
            target: controls.viewState
            function onRhythmPageChanged() { content.showTop() }
        }

        Loader {
            objectName: "tabContent"
            Layout.fillWidth: true
            // Each tab opens at its top, its first controls (the rhythm tab's page picker) in
            // view, whatever the tab before had been scrolled to.
            onLoaded: content.showTop()
            sourceComponent: {
                switch (controls.studio.shownTab) {
                case "Музыка": return musicTab
                case "Слои": return mixerTab
                case "Ритмы": return rhythmTab
                case "Данные": return adaptationTab
                default: return favoritesTab
                }
            }
        }
        Item { Layout.fillHeight: true }
    }

    // The tabs' contents, one component each.
    Component {
        id: musicTab
        MusicTab {
            objectName: "musicTabContent"
            music: controls.music
            appearance: controls.appearance
            onDrumsRequested: controls.drumsRequested()
        }
    }
    Component {
        id: mixerTab
        MixerTab {
            objectName: "mixerTabContent"
            mixer: controls.mixer
            appearance: controls.appearance
            viewState: controls.viewState
        }
    }
    Component {
        id: rhythmTab
        RhythmTab {
            objectName: "rhythmTabContent"
            model: controls.rhythm
            appearance: controls.appearance
        }
    }
    Component {
        id: adaptationTab
        AdaptationTab {
            objectName: "adaptationTabContent"
            adaptation: controls.adaptation
            appearance: controls.appearance
        }
    }
    Component {
        id: favoritesTab
        FavoritesTab {
            objectName: "favoritesTabContent"
            favorites: controls.favorites
            appearance: controls.appearance
        }
    }
}
