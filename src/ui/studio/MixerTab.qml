pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The "Слои" tab: the cards of noise, rain and ocean, the binaural tone, the pulse with its
// manual tempo, and the reset of the whole mix. One card is open at a time, kept by the
// window's view state so that it stays open across tabs. While a ritual runs the cards are
// locked, the tone, the tempo and the reset disabled, and everything shows the ritual's sound.
ColumnLayout {
    id: tab
    required property MixerModel mixer
    required property AppearanceModel appearance
    required property ViewState viewState

    spacing: 22

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        Label {
            Layout.fillWidth: true
            text: "Собери свою тишину"
            font.pixelSize: 16
            font.weight: Font.Light
            color: tab.appearance.text
        }
        Label {
            Layout.fillWidth: true
            text: "Открой слой и веди пальцем по панели: проще или сложнее, холоднее или теплее."
            wrapMode: Text.WordWrap
            font.pixelSize: 10
            color: tab.appearance.muted
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 22
        Repeater {
            model: tab.mixer.ambientCards
            delegate: LayerCard {
                required property LayerCardModel modelData
                objectName: "layerCard" + modelData.layer
                Layout.fillWidth: true
                card: modelData
                appearance: tab.appearance
                expanded: tab.viewState.expandedLayer === modelData.layer
                onExpansionRequested: open => tab.viewState.expandedLayer = open ? modelData.layer : -1
            }
        }
    }

    Hairline {}

    Disclosure {
        objectName: "binauralDisclosure"
        Layout.fillWidth: true
        appearance: tab.appearance
        title: "Бинауральный ритм"
        glyph: "headphones"
        contentSpacing: 13

        ColumnLayout {
            objectName: "binauralSection"
            Layout.fillWidth: true
            Layout.topMargin: 1
            spacing: 13
            enabled: !tab.mixer.locked
            opacity: enabled ? 1 : 0.45

            Label {
                Layout.fillWidth: true
                text: "В стереонаушниках: в каждом ухе свой тон. Разница частот задаёт ритм."
                wrapMode: Text.WordWrap
                font.pixelSize: 10
                color: tab.appearance.muted
            }
            LevelRow {
                objectName: "binauralLevel"
                Layout.fillWidth: true
                appearance: tab.appearance
                title: "Уровень"
                glyph: "headphones"
                value: tab.mixer.binaural
                valueText: tab.mixer.binauralText
                onMoved: value => tab.mixer.setBinaural(value)
            }
            ValueSlider {
                objectName: "binauralBeat"
                Layout.fillWidth: true
                appearance: tab.appearance
                title: "Разница"
                from: 0.5
                to: 40
                step: 0.5
                value: tab.mixer.beat
                valueText: tab.mixer.beatText
                onMoved: value => tab.mixer.setBeat(value)
            }
            ValueSlider {
                objectName: "binauralCarrier"
                Layout.fillWidth: true
                appearance: tab.appearance
                title: "Несущая"
                from: 80
                to: 400
                step: 10
                value: tab.mixer.carrier
                valueText: tab.mixer.carrierText
                onMoved: value => tab.mixer.setCarrier(value)
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 5
                Repeater {
                    model: tab.mixer.beatPresetTitles
                    delegate: LinkButton {
                        required property string modelData
                        required property int index
                        objectName: "beatPreset" + index
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        appearance: tab.appearance
                        text: modelData
                        textSize: 9
                        leftPadding: 4
                        rightPadding: 4
                        onClicked: tab.mixer.chooseBeatPreset(index)
                    }
                }
            }
        }
    }

    Disclosure {
        objectName: "pulseDisclosure"
        Layout.fillWidth: true
        appearance: tab.appearance
        title: "В твоём ритме"
        glyph: "heart"
        contentSpacing: 14

        LayerCard {
            id: pulseCard
            objectName: "layerCard" + pulseCard.card.layer
            Layout.fillWidth: true
            Layout.topMargin: 1
            card: tab.mixer.pulseCard
            appearance: tab.appearance
            expanded: tab.viewState.expandedLayer === pulseCard.card.layer
            onExpansionRequested: open => tab.viewState.expandedLayer = open ? pulseCard.card.layer : -1
        }
        ValueSlider {
            objectName: "manualTempo"
            Layout.fillWidth: true
            appearance: tab.appearance
            title: "Ручной темп"
            from: 40
            to: 180
            step: 1
            enabled: !tab.mixer.locked
            opacity: enabled ? 1 : 0.45
            value: tab.mixer.bpm
            valueText: tab.mixer.bpmText
            onMoved: value => tab.mixer.setBpm(value)
        }
        Label {
            objectName: "heartNote"
            Layout.fillWidth: true
            text: tab.mixer.heartNote
            wrapMode: Text.WordWrap
            font.pixelSize: 10
            color: tab.appearance.muted
        }
    }

    TextButton {
        objectName: "resetMix"
        appearance: tab.appearance
        text: "Сбросить микс"
        glyph: "arrow.counterclockwise"
        textSize: 10
        tint: tab.appearance.muted
        enabled: !tab.mixer.locked
        opacity: enabled ? 1 : 0.45
        onClicked: tab.mixer.resetMix()
    }
}
