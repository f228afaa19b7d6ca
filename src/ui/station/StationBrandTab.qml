pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The brand station tab: brand, offer and own text, the two switches, the voice and its
// volume, the interval, a sample announcement, the stop button and the voice's status line.
// No control is ever disabled.
ColumnLayout {
    id: tab
    required property AppearanceModel appearance
    required property BrandTabModel brand

    spacing: 18

    Label {
        Layout.fillWidth: true
        text: "Свой музыкальный эфир с короткими голосовыми вставками. Голос синтезирует система устройства; готовая запись не требуется."
        font.pixelSize: Theme.summarySize
        color: tab.appearance.muted
        wrapMode: Text.WordWrap
    }
    StationTextField {
        objectName: "brandField"
        Layout.fillWidth: true
        appearance: tab.appearance
        placeholderText: "Название бренда"
        stored: tab.brand.brand
        onEdited: text => tab.brand.brand = text
    }
    StationTextArea {
        objectName: "offerField"
        Layout.fillWidth: true
        appearance: tab.appearance
        placeholderText: "Предложение или объявление"
        stored: tab.brand.offer
        onEdited: text => tab.brand.offer = text
    }
    StationTextArea {
        objectName: "scriptField"
        Layout.fillWidth: true
        appearance: tab.appearance
        placeholderText: "Свой текст вместо шаблонов"
        stored: tab.brand.customScript
        onEdited: text => tab.brand.customScript = text
    }
    Label {
        Layout.fillWidth: true
        text: "Оставь свой текст пустым, чтобы получать разные короткие обращения с названием и предложением."
        font.pixelSize: Theme.placeholderTextSize
        color: tab.appearance.muted
        wrapMode: Text.WordWrap
    }
    StationSwitch {
        objectName: "stationSwitch"
        Layout.fillWidth: true
        appearance: tab.appearance
        text: "Станция включена"
        on: tab.brand.enabled
        onToggledTo: value => tab.brand.enabled = value
    }
    StationSwitch {
        objectName: "voiceSwitch"
        Layout.fillWidth: true
        appearance: tab.appearance
        text: "Разрешить голосовые объявления"
        on: tab.brand.voiceEnabled
        onToggledTo: value => tab.brand.voiceEnabled = value
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        Label {
            text: "Голос устройства"
            font.pixelSize: Theme.summarySize
            color: tab.appearance.text
        }
        ComboBox {
            id: voicePicker
            objectName: "voicePicker"
            Layout.fillWidth: true
            model: tab.brand.voiceNames
            currentIndex: tab.brand.voiceIndex
            onActivated: index => tab.brand.voiceIndex = index
            delegate: ChoiceEntry { comboBox: voicePicker }
            contentItem: ChoiceText { comboBox: voicePicker }
            focusPolicy: Qt.StrongFocus
            Accessible.name: "Голос устройства"
            FocusRing {
                shown: voicePicker.visualFocus
            }
        }
    }
    Label {
        text: "Громкость голоса"
        font.pixelSize: Theme.summarySize
        color: tab.appearance.text
    }
    StationSlider {
        objectName: "voiceVolumeSlider"
        Layout.fillWidth: true
        appearance: tab.appearance
        from: 0
        to: 1
        current: tab.brand.voiceVolume
        Accessible.name: "Громкость голоса"
        onMovedTo: value => tab.brand.voiceVolume = value
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8
        Label {
            objectName: "intervalLine"
            text: tab.brand.intervalLine
            font.pixelSize: Theme.summarySize
            color: tab.appearance.text
        }
        StationSlider {
            objectName: "intervalSlider"
            Layout.fillWidth: true
            appearance: tab.appearance
            from: 8
            to: 128
            stepSize: 4
            snapMode: Slider.SnapAlways
            current: tab.brand.interval
            Accessible.name: "Интервал объявлений в музыкальных тактах"
            onMovedTo: value => tab.brand.interval = value
        }
        Label {
            Layout.fillWidth: true
            text: "Интервал следует музыкальным тактам. Точное время зависит от темпа; вставка ждёт границы фразы."
            font.pixelSize: Theme.placeholderTextSize
            color: tab.appearance.muted
            wrapMode: Text.WordWrap
        }
    }
    RowLayout {
        spacing: 10
        StationButton {
            objectName: "previewButton"
            appearance: tab.appearance
            prominent: true
            text: "Послушать пример"
            onClicked: tab.brand.preview()
        }
        StationButton {
            objectName: "stopVoiceButton"
            appearance: tab.appearance
            text: "Остановить голос"
            onClicked: tab.brand.stopVoice()
        }
    }
    Label {
        objectName: "stationStatus"
        Layout.fillWidth: true
        visible: tab.brand.status.length > 0
        text: tab.brand.status
        textFormat: Text.PlainText
        font.pixelSize: Theme.placeholderTextSize
        color: tab.appearance.accent
        wrapMode: Text.WordWrap
    }
    Label {
        Layout.fillWidth: true
        text: "Открытие и настройка станции не включают звук. Автообъявления звучат только во время воспроизведения после обоих переключателей. Пауза останавливает речь."
        font.pixelSize: Theme.placeholderTextSize
        color: tab.appearance.muted
        wrapMode: Text.WordWrap
    }
}
