pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The "Музыка" tab: themes, the lo-fi generator, the appearance, scale and tonic, tempo, the
// four musical layer cards and the way to the drum editor. While a ritual runs the lo-fi block,
// the theme cards, the scales and the tempo are disabled and the cards locked; the appearance,
// the theme list and the drum button stay free.
ColumnLayout {
    id: tab
    required property MusicControlsModel music
    required property AppearanceModel appearance
    // "Карта и свой бит".
    signal drumsRequested()

    // The one open layer card (its layer number), none when the tab is shown.
    property int expandedLayer: -1

    spacing: 20

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 7
        Label {
            Layout.fillWidth: true
            text: "Музыкальные темы"
            font.pixelSize: 17
            font.weight: Font.Light
            color: tab.appearance.text
        }
        Label {
            Layout.fillWidth: true
            text: "Аккорды, мелодия и бас создаются на компьютере по ходу прослушивания."
            wrapMode: Text.WordWrap
            font.pixelSize: 10
            color: tab.appearance.muted
        }
    }

    ColumnLayout {
        objectName: "loFiBlock"
        Layout.fillWidth: true
        spacing: 9
        enabled: !tab.music.locked
        opacity: enabled ? 1 : 0.45
        Label {
            Layout.fillWidth: true
            text: "Лоу-фай генератор"
            font.pixelSize: 13
            font.weight: Font.Medium
            color: tab.appearance.text
        }
        Label {
            Layout.fillWidth: true
            text: "Мягкое пиано, тёплый бас и свободный грув. Мелодия развивается, аккорды отвечают. «Новая композиция» создаёт другой вариант."
            wrapMode: Text.WordWrap
            font.pixelSize: 10
            color: tab.appearance.muted
        }
        AccentButton {
            objectName: "loFiButton"
            Layout.fillWidth: true
            appearance: tab.appearance
            text: "Создать лоу-фай"
            glyph: "sparkles"
            onClicked: tab.music.startLoFi()
        }
        LinkButton {
            objectName: "newCompositionButton"
            Layout.fillWidth: true
            appearance: tab.appearance
            text: "Новая композиция"
            glyph: "arrow.triangle.2.circlepath"
            ToolTip.visible: hovered
            ToolTip.text: "Новый вариант фраз в текущей музыкальной теме"
            Accessible.description: "Новый вариант фраз в текущей музыкальной теме"
            onClicked: tab.music.newComposition()
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8
        Picker {
            objectName: "appearancePicker"
            Layout.fillWidth: true
            appearance: tab.appearance
            title: "Оформление"
            choices: tab.music.appearanceChoices
            current: tab.music.appearanceIndex
            onChosen: index => tab.music.chooseAppearance(index)
        }
        Label {
            objectName: "atmosphere"
            Layout.fillWidth: true
            text: tab.music.atmosphere
            font.pixelSize: 10
            color: tab.appearance.accent
        }
    }

    Disclosure {
        objectName: "themeDisclosure"
        Layout.fillWidth: true
        appearance: tab.appearance
        title: tab.music.themeLabel
        Repeater {
            model: tab.music.themes
            delegate: ThemeCard {
                required property var modelData
                required property int index
                objectName: "themeCard" + index
                Layout.fillWidth: true
                appearance: tab.appearance
                title: modelData.title
                symbol: modelData.symbol
                description: modelData.description
                current: tab.music.currentTheme === index
                enabled: !tab.music.locked
                opacity: enabled ? 1 : 0.45
                onClicked: tab.music.chooseTheme(index)
            }
        }
    }

    Label {
        Layout.fillWidth: true
        text: "Выбор темы делает музыку заметнее: баланс смещается к музыке. Его можно вернуть главным ползунком."
        wrapMode: Text.WordWrap
        font.pixelSize: 9
        color: tab.appearance.muted
    }

    Hairline {}

    ColumnLayout {
        objectName: "scaleBlock"
        Layout.fillWidth: true
        spacing: 10
        enabled: !tab.music.locked
        opacity: enabled ? 1 : 0.45
        Label {
            Layout.fillWidth: true
            text: "Лады и гармонии"
            font.pixelSize: 13
            font.weight: Font.Medium
            color: tab.appearance.text
        }
        Picker {
            objectName: "scalePicker"
            Layout.fillWidth: true
            appearance: tab.appearance
            title: "Лад"
            choices: tab.music.scaleTitles
            current: tab.music.scaleIndex
            onChosen: index => tab.music.chooseScale(index)
        }
        Label {
            objectName: "scaleDetail"
            Layout.fillWidth: true
            visible: text.length > 0
            text: tab.music.scaleDetail
            wrapMode: Text.WordWrap
            font.pixelSize: 10
            color: tab.appearance.muted
        }
        Picker {
            objectName: "tonicPicker"
            Layout.fillWidth: true
            appearance: tab.appearance
            title: "Тоника"
            choices: tab.music.tonicTitles
            current: tab.music.tonicIndex
            onChosen: index => tab.music.chooseTonic(index)
        }
        Label {
            Layout.fillWidth: true
            text: "Лад и тоника меняют гармонию, мелодию и бас."
            wrapMode: Text.WordWrap
            font.pixelSize: 10
            color: tab.appearance.muted
        }
    }

    Hairline {}

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        RowLayout {
            Layout.fillWidth: true
            Label {
                Layout.fillWidth: true
                text: "Темп музыки"
                font.pixelSize: 11
                color: tab.appearance.text
            }
            Label {
                objectName: "tempoText"
                text: tab.music.tempoText
                font.pixelSize: 11
                color: tab.appearance.text
            }
        }
        UnitSlider {
            objectName: "tempoSlider"
            Layout.fillWidth: true
            appearance: tab.appearance
            from: 35
            to: 110
            stepSize: 1
            snapMode: Slider.SnapAlways
            trackHeight: 2
            handleSize: 10
            value: tab.music.tempo
            enabled: !tab.music.locked
            opacity: enabled ? 1 : 0.45
            Accessible.name: "Темп музыки"
            onMoved: tab.music.setTempo(value)
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 12
        Repeater {
            model: tab.music.cards
            delegate: LayerCard {
                required property LayerCardModel modelData
                objectName: "layerCard" + modelData.layer
                Layout.fillWidth: true
                card: modelData
                appearance: tab.appearance
                expanded: tab.expandedLayer === modelData.layer
                onExpansionRequested: open => tab.expandedLayer = open ? modelData.layer : -1
            }
        }
        LinkButton {
            objectName: "drumButton"
            Layout.alignment: Qt.AlignHCenter
            appearance: tab.appearance
            text: "Карта и свой бит"
            textSize: 10
            onClicked: tab.drumsRequested()
        }
        Label {
            objectName: "drumNote"
            Layout.fillWidth: true
            visible: tab.music.drumNoteShown
            text: "Автоматическая аранжировка этой темы оставляет ударные в тишине."
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.pixelSize: 10
            color: tab.appearance.muted
        }
    }

    Label {
        Layout.fillWidth: true
        text: "Стереотон настраивается отдельно. Если включена привязка к пульсу, музыкальный темп мягко следует за датчиком. Для сна перкуссию можно убрать полностью."
        wrapMode: Text.WordWrap
        font.pixelSize: 9
        color: tab.appearance.muted
    }
}
