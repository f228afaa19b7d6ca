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
    required property TuningDrawerModel tuning
    required property ProgrammeCardModel programme
    required property StudioModel studio
    required property StudioPlayerModel studioPlayer
    required property SoundFieldModel soundField
    required property AdaptationModel adaptation
    required property MusicControlsModel music
    required property DrumEditorModel drums
    required property RhythmControlsModel rhythm
    required property RitualsModel rituals
    required property AppCommands commands
    required property SleepViews sleep
    required property StationStudioModel station
    required property MixerModel mixer
    required property FavoritesModel favorites
    required property TimerPanelModel timer
    required property StudioFooterModel studioFooter
    // The desktop's reduced-motion setting: the orb stands still, the drawer does not slide.
    required property ReducedMotionSetting motion
    required property url communityUrl

    readonly property AppearanceModel appearance: content.appearance

    // The first size comes from the screen (ShellViews.fitMainWindow), as the minimum does.
    title: "Selvo"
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

    Action {
        id: quitAction
        text: "Завершить"
        shortcut: "Ctrl+Q"
        onTriggered: window.commands.quit()
    }

    menuBar: MenuBar {
        id: menuBar
        background: Rectangle { color: window.appearance.background }
        // A title is lit only while its menu is open or the pointer is on it, not after its
        // menu closed with Escape.
        delegate: MenuBarItem {
            id: menuTitle
            objectName: "menuTitle"
            readonly property bool lit: (menu !== null && menu.visible) || hovered
            contentItem: Label {
                text: menuTitle.text
                color: menuTitle.lit ? window.appearance.background : window.appearance.text
            }
            background: Rectangle {
                implicitHeight: 32
                color: menuTitle.lit ? window.appearance.accent : "transparent"
            }
        }
        Menu {
            title: "Файл"
            // A menu takes the width of its background, not of its commands and their keys.
            width: Theme.menuWidth
            CommandMenuItem { action: playAction; keys: "Пробел" }
            CommandMenuItem { action: ritualsAction; keys: "Ctrl+Shift+R" }
            CommandMenuItem { action: importAction; keys: "Ctrl+O" }
            MenuSeparator {}
            CommandMenuItem { action: quitAction; keys: "Ctrl+Q" }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        // While the drawer is open it alone takes the pointer and the keyboard.
        enabled: !window.content.tuningOpen

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: window.content.studioOpen ? 1 : 0

            HomeScreen {
                home: window.home
                programme: window.programme
                appearance: window.appearance
                playing: window.player.playing
                reduceMotion: window.motion.reduceMotion
                communityUrl: window.communityUrl
                onStationRequested: tab => window.content.openStation(tab)
            }

            // The studio's page, built in the background after the first frame.
            LazyObject {
                wanted: window.content.studioOpen
                preload: true
                StudioView {
                    objectName: "studio"
                    model: window.studio
                    player: window.studioPlayer
                    soundField: window.soundField
                    music: window.music
                    rhythm: window.rhythm
                    appearance: window.appearance
                    viewState: window.content.viewState
                    adaptation: window.adaptation
                    mixer: window.mixer
                    favorites: window.favorites
                    timer: window.timer
                    footer: window.studioFooter
                    reduceMotion: window.motion.reduceMotion
                    onBackRequested: window.content.closeStudio()
                    onDrumsRequested: window.content.openDrums()
                }
            }
        }

        ModePlayer {
            Layout.fillWidth: true
            player: window.player
            timer: window.timer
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
            enabled: window.content.tuningAnimated && !window.motion.reduceMotion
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
        TuningDrawer {
            id: drawer
            objectName: "tuningDrawerPanel"
            width: Math.min(Theme.drawerMaxWidth, parent.width - 2 * Theme.drawerSideMargin)
            height: implicitHeight
            maximumHeight: parent.height - Theme.drawerBottomMargin - Theme.drawerTopMargin
            anchors.horizontalCenter: parent.horizontalCenter
            y: parent.height - height - Theme.drawerBottomMargin
               + (1 - drawerLayer.progress) * (height + Theme.drawerBottomMargin)
            opacity: drawerLayer.progress
            model: window.tuning
            appearance: window.appearance
            onCloseRequested: window.content.closeTuning()
            onDrumsRequested: window.content.openDrums()
            onAllSettingsRequested: window.content.openAllSettings()
        }
        // Opening hands the keyboard to the drawer; closing hands it back to the window.
        onShownChanged: if (shown) drawer.forceActiveFocus(); else window.releaseKeyboard()
    }

    // The keyboard back to the window itself when what held it hides (the drawer, the studio
    // or the home screen), so that the next Tab starts at the top of what shows rather than
    // after the hidden control. A sheet's control keeps it.
    function releaseKeyboard() {
        for (let i = 0; i < 32; ++i) {
            const held = window.activeFocusItem
            if (!held || held === window.contentItem)
                break
            let inside = held.parent
            while (inside && inside !== window.contentItem)
                inside = inside.parent
            if (!inside)
                return
            held.focus = false
        }
        window.contentItem.forceActiveFocus()
    }
    readonly property bool studioShown: content.studioOpen
    onStudioShownChanged: releaseKeyboard()

    // The sheets, built when first opened and kept.
    LazyObject {
        wanted: window.content.stationOpen
        StationStudioSheet {
            objectName: "stationSheet"
            appearance: window.appearance
            studio: window.station
            visible: window.content.stationOpen
            onClosed: window.content.closeStation()
            onPlayToggleRequested: window.commands.togglePlay()
        }
    }
    LazyObject {
        wanted: window.content.drumsOpen
        DrumSheet {
            objectName: "drumSheet"
            drums: window.drums
            appearance: window.appearance
            visible: window.content.drumsOpen
            onClosed: window.content.closeDrums()
        }
    }
    // The sleep window, made for each opening (the view state's sleepOpen) with that opening's
    // model, which is handed over once rather than bound.
    Component {
        id: sleepWindow
        SleepWindow {
            objectName: "sleepSheet"
            onClosed: window.sleep.close()
            onTogglePlayRequested: window.commands.togglePlay()
        }
    }
    property SleepWindow shownSleep: null
    function followSleep() {
        if (shownSleep) {
            shownSleep.destroy()
            shownSleep = null
        }
        if (sleep.window) {
            shownSleep = sleepWindow.createObject(window.contentItem, { model: sleep.window })
            shownSleep.open()
        }
    }
    Connections {
        target: window.sleep
        function onWindowChanged() { window.followSleep() }
    }
    Component.onCompleted: followSleep()
    LazyObject {
        wanted: window.content.ritualsOpen
        RitualsSheet {
            objectName: "ritualsSheet"
            model: window.rituals
            appearance: window.appearance
            visible: window.content.ritualsOpen
            onClosed: window.content.closeRituals()
        }
    }

    // The alert too, when the first error arrives.
    LazyObject {
        wanted: window.content.errorPresented
        ErrorAlert {
            objectName: "errorAlert"
            appearance: window.appearance
            message: window.content.errorMessage
            visible: window.content.errorPresented
            onClosed: window.content.dismissError()
            onPlayToggleRequested: window.commands.togglePlay()
        }
    }
}
