pragma Singleton
pragma ComponentBehavior: Bound
import QtQuick

// Sizes, spacings and the few fixed colours of the interface. The theme colours themselves come
// from the appearance in force (AppearanceModel).
QtObject {
    readonly property color backdrop: Qt.rgba(0, 0, 0, 0.3)
    readonly property color dimText: Qt.rgba(1, 1, 1, 0.55)
    readonly property color focusRing: Qt.rgba(1, 1, 1, 0.8)
    readonly property color hairline: Qt.rgba(1, 1, 1, 0.06)
    // A disabled control, drawn at this opacity, stays 3:1 apart from its enabled look on the
    // window and on a panel in every theme.
    readonly property real disabledOpacity: 0.4

    readonly property int appearanceFadeMs: 700
    readonly property int drawerMoveMs: 200

    // Home screen
    readonly property int headerSideMargin: 32
    readonly property int headerVerticalMargin: 20
    readonly property int wordmarkSize: 28
    readonly property int captionSize: 9
    readonly property int columnMaxWidth: 760
    readonly property int columnSideMargin: 30
    readonly property int columnSpacing: 24
    readonly property int orbHeight: 112
    readonly property int modeTitleSize: 31
    readonly property int summarySize: 13
    readonly property int summaryMaxWidth: 470
    readonly property int cardMinHeight: 112
    readonly property int cardRadius: 19
    readonly property int cardPadding: 15
    readonly property int gridSpacing: 10
    readonly property int linkTextSize: 12

    // Adaptation tab ("Данные")
    readonly property int dataSpacing: 24
    readonly property int dataSectionSpacing: 12
    readonly property int dataScheduleSpacing: 10
    readonly property int dataHeadingSize: 16
    readonly property int dataToggleSize: 12
    readonly property int dataNoteSize: 10
    readonly property int dataBpmSize: 32
    readonly property int dataSourceSize: 8
    readonly property int dataDeviceSize: 11
    readonly property int dataLinkSize: 9
    readonly property int dataMaxWidth: 620
    readonly property int focusRingWidth: 2

    // Mode player bar
    readonly property int barSideMargin: 25
    readonly property int barVerticalMargin: 15
    readonly property int barSpacing: 15
    readonly property int artworkSize: 48
    readonly property int artworkRadius: 13
    readonly property int playButtonSize: 50
    readonly property int volumeWidth: 128
    readonly property int timerPopoverWidth: 365
    readonly property int timerPopoverPadding: 22

    // Drawer and sheets
    readonly property int drawerSideMargin: 20
    readonly property int drawerBottomMargin: 98
    // The least room above the drawer in a short window.
    readonly property int drawerTopMargin: 20
    readonly property int drawerMaxWidth: 640
    readonly property int drawerScrollMaxHeight: 435
    readonly property int drawerPadding: 22

    // Studio
    readonly property int sidebarWidth: 184
    readonly property int sidebarPadding: 20
    readonly property int topBarHeight: 77
    readonly property int footerHeight: 43
    readonly property int centreSideMargin: 30
    readonly property int playerSideMargin: 22
    readonly property int controlColumnWidth: 320
    readonly property int soundFieldMaxWidth: 310
    readonly property int sheetPadding: 16

    // Mini player
    readonly property int miniWidth: 270
    readonly property int miniPadding: 20
    readonly property int miniSpacing: 16

    // Text sizes
    readonly property int placeholderTitleSize: 17
    readonly property int placeholderTextSize: 12
    readonly property int categorySize: 13
    readonly property int cardIconSize: 21
    readonly property int cardCheckSize: 12
    readonly property int cardTitleSize: 15
    readonly property int cardDetailSize: 10
    readonly property int playerTitleSize: 14
    readonly property int playerSubtitleSize: 10
    readonly property int timerDigitsSize: 9
    readonly property int miniTitleSize: 22
    readonly property int miniCaptionSize: 12
    readonly property int miniHintSize: 11
    readonly property int miniButtonTextSize: 14
    readonly property int alertTitleSize: 15
    readonly property int alertTextSize: 13

    // Corners and frames
    readonly property int buttonRadius: 7
    readonly property int popupRadius: 12
    readonly property int drawerRadius: 25
    readonly property int miniButtonHeight: 36
    readonly property int alertWidth: 420
    readonly property int menuWidth: 300

    // Sleep window: always dark, with its own accent
    readonly property int sleepWidth: 880
    readonly property int sleepHeight: 730
    readonly property int sleepLeftColumn: 316
    readonly property int manualSheetWidth: 480
    readonly property color sleepAccent: Qt.rgba(0.73, 0.67, 0.94, 1)
    readonly property color sleepBackground: Qt.rgba(0.06, 0.065, 0.08, 1)
    readonly property color sleepPanel: Qt.rgba(0.11, 0.115, 0.14, 1)
    readonly property color sleepText: "white"
    readonly property color sleepSecondary: Qt.rgba(0.92, 0.92, 0.96, 0.6)
    readonly property color sleepDivider: Qt.rgba(1, 1, 1, 0.1)
    readonly property color sleepWarning: "#FF9F0A"

    // A colour at another opacity.
    function alpha(c: color, a: real): color {
        return Qt.rgba(c.r, c.g, c.b, a)
    }

    // `over` laid on `base` at opacity `a`, as one opaque colour.
    function tint(base: color, over: color, a: real): color {
        return Qt.tint(base, alpha(over, a))
    }
}
