pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The main window: the mode home screen or the studio, the mode player bar below both, the
// tuning drawer over a dimmed backdrop, the sheets and the error alert.
ApplicationWindow {
    id: window
    required property ContentModel content
    required property HomeModel home
    required property ModePlayerModel player
    required property AppCommands commands
    required property StationStudioModel station
    required property url communityUrl

    readonly property AppearanceModel appearance: content.appearance

    title: "Selvo"
    width: Theme.windowWidth
    height: Theme.windowHeight
    minimumWidth: content.minimumWidth
    minimumHeight: content.minimumHeight
    color: appearance.background
    Behavior on color {
        ColorAnimation { duration: Theme.appearanceFadeMs; easing.type: Easing.InOutQuad }
    }

    // Every role is set: the standard controls (menu bar, menus, text fields) otherwise
    // mix the light default palette into the dark window and lose their contrast.
    palette.window: appearance.background
    palette.windowText: appearance.text
    palette.base: appearance.panel
    palette.alternateBase: Theme.tint(appearance.panel, appearance.text, 0.04)
    palette.text: appearance.text
    palette.button: appearance.panel
    palette.buttonText: appearance.text
    palette.brightText: appearance.text
    palette.highlight: appearance.accent
    palette.highlightedText: appearance.background
    palette.light: Theme.tint(appearance.panel, appearance.text, 0.1)
    palette.midlight: Theme.tint(appearance.panel, appearance.text, 0.06)
    palette.mid: Theme.tint(appearance.panel, appearance.accent, 0.25)
    palette.dark: Theme.alpha(appearance.muted, 0.45)
    palette.shadow: "black"
    palette.placeholderText: appearance.muted
    palette.link: appearance.accent
    palette.toolTipBase: appearance.panel
    palette.toolTipText: appearance.text

    Action {
        id: playAction
        text: window.commands.playTitle
        shortcut: "Space"
        onTriggered: window.commands.togglePlay()
    }
    Action {
        id: ritualsAction
        text: "Ритуалы"
        shortcut: "Ctrl+Shift+R"
        onTriggered: window.commands.openRituals()
    }
    Action {
        id: importAction
        text: "Импортировать микс…"
        shortcut: "Ctrl+O"
        onTriggered: window.commands.chooseMix()
    }

    menuBar: MenuBar {
        background: Rectangle { color: window.appearance.background }
        Menu {
            title: "Файл"
            // A menu takes the width of its background, not of its commands and their keys.
            width: Theme.menuWidth
            CommandMenuItem { action: playAction; keys: "Пробел" }
            CommandMenuItem { action: ritualsAction; keys: "Ctrl+Shift+R" }
            CommandMenuItem { action: importAction; keys: "Ctrl+O" }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: window.content.studioOpen ? 1 : 0

            HomeScreen {
                home: window.home
                appearance: window.appearance
                playing: window.player.playing
                communityUrl: window.communityUrl
                onStationRequested: tab => window.content.openStation(tab)
            }

            Item {
                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 32
                    spacing: 20
                    LinkButton {
                        appearance: window.appearance
                        text: "К режимам"
                        onClicked: window.content.closeStudio()
                    }
                    Placeholder {
                        Layout.fillWidth: true
                        appearance: window.appearance
                        heading: "Студия"
                        description: "Здесь появятся все настройки звука: боковая панель с биоритмом, плеер с орбом и сценами и вкладки «Музыка», «Слои», «Ритмы» и «Моё»."
                    }
                    Item { Layout.fillHeight: true }
                }
            }
        }

        ModePlayer {
            Layout.fillWidth: true
            player: window.player
            appearance: window.appearance
            viewState: window.content.viewState
            onTuningRequested: window.content.openTuning()
        }
    }

    // The tuning drawer over a dimmed backdrop; its buttons slide it in and out, a tap on the
    // backdrop closes it at once.
    Item {
        id: drawerLayer
        objectName: "tuningDrawer"
        readonly property bool shown: window.content.tuningOpen
        property real progress: shown ? 1 : 0
        Behavior on progress {
            enabled: window.content.tuningAnimated
            NumberAnimation {
                id: drawerSlide
                duration: Theme.drawerMoveMs
                easing.type: Easing.OutQuad
            }
        }
        anchors.fill: parent
        visible: shown || drawerSlide.running
        z: 10

        Rectangle {
            anchors.fill: parent
            visible: drawerLayer.shown
            color: Theme.backdrop
            MouseArea {
                anchors.fill: parent
                onClicked: window.content.dismissTuning()
            }
        }
        Rectangle {
            id: drawer
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: Theme.drawerSideMargin
            anchors.rightMargin: Theme.drawerSideMargin
            anchors.bottomMargin: Theme.drawerBottomMargin
                                  - (1 - drawerLayer.progress) * (height + Theme.drawerBottomMargin)
            opacity: drawerLayer.progress
            height: drawerColumn.implicitHeight + 48
            radius: Theme.drawerRadius
            color: window.appearance.panel
            border.width: 1
            border.color: Theme.alpha(window.appearance.accent, 0.15)
            MouseArea { anchors.fill: parent }

            ColumnLayout {
                id: drawerColumn
                anchors.fill: parent
                anchors.margins: 24
                spacing: 16
                RowLayout {
                    Layout.fillWidth: true
                    Placeholder {
                        Layout.fillWidth: true
                        appearance: window.appearance
                        heading: "Тюнинг режима"
                        description: "Здесь появятся мелодия, ритм, тепло и природа текущего режима, наушники и карта ударных."
                    }
                    IconButton {
                        Layout.preferredWidth: 28
                        Layout.preferredHeight: 28
                        Layout.alignment: Qt.AlignTop
                        glyph: "xmark"
                        tint: window.appearance.muted
                        glyphSize: 12
                        tip: "Закрыть"
                        onClicked: window.content.closeTuning()
                    }
                }
                LinkButton {
                    appearance: window.appearance
                    text: "Все настройки"
                    onClicked: window.content.openAllSettings()
                }
            }
        }
    }

    StationStudioSheet {
        objectName: "stationSheet"
        appearance: window.appearance
        studio: window.station
        visible: window.content.stationOpen
        onClosed: window.content.closeStation()
        onPlayToggleRequested: window.commands.togglePlay()
    }
    SheetPlaceholder {
        objectName: "drumSheet"
        appearance: window.appearance
        visible: window.content.drumsOpen
        onClosed: window.content.closeDrums()
        heading: "Ударные"
        description: "Здесь появится редактор ударных: карта ритма и свой бит из шестнадцати шагов."
    }
    SheetPlaceholder {
        objectName: "sleepSheet"
        appearance: window.appearance
        visible: window.content.viewState.sleepOpen
        onClosed: window.content.viewState.sleepOpen = false
        heading: "Сон"
        description: "Здесь появится дневник сна: календарь ночей, фазы сна и записи прослушивания."
    }
    SheetPlaceholder {
        objectName: "ritualsSheet"
        appearance: window.appearance
        visible: window.content.ritualsOpen
        onClosed: window.content.closeRituals()
        heading: "Ритуалы"
        description: "Здесь появятся ритуалы: готовые и свои последовательности этапов со своим звуком и длительностью."
    }

    ErrorAlert {
        objectName: "errorAlert"
        appearance: window.appearance
        message: window.content.errorMessage
        visible: window.content.errorPresented
        onClosed: window.content.dismissError()
    }
}
