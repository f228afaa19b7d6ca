pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The studio's "Данные" tab: the daily schedule, the heart-rate sensor and the weather, each
// with its switch and its state. Every control takes Tab focus and shows a ring; Enter
// activates it; Space stays the window's play / pause (only the city field types it).
Item {
    id: tab
    required property AdaptationModel adaptation
    required property AppearanceModel appearance

    // Room for the focus rings, which stand out of their controls; the studio's tab area
    // scrolls, so the tab is as tall as its column.
    readonly property real ringRoom: 4
    implicitHeight: body.implicitHeight + 2 * ringRoom

    // A switch with its label; Enter flips it.
    component DataSwitch: Switch {
        id: control
        focusPolicy: Qt.TabFocus
        font.pixelSize: Theme.dataToggleSize
        palette.windowText: tab.appearance.text
        Keys.onReturnPressed: { control.toggle(); control.toggled() }
        Keys.onEnterPressed: { control.toggle(); control.toggled() }
        Keys.onSpacePressed: (event) => event.accepted = true
        Keys.onReleased: (event) => event.accepted = event.key === Qt.Key_Space
        indicator: SwitchTrack {
            x: control.leftPadding
            y: control.topPadding + (control.availableHeight - height) / 2
            appearance: tab.appearance
            on: control.checked
        }
        contentItem: Text {
            leftPadding: control.indicator.width + control.spacing
            verticalAlignment: Text.AlignVCenter
            text: control.text
            font: control.font
            color: tab.appearance.text
        }
        FocusRing { shown: control.visualFocus }
    }

    // A bordered button with an optional symbol; Enter presses it.
    component DataButton: AbstractButton {
        id: button
        property string glyph: ""
        property int textSize: Theme.dataToggleSize
        property bool bordered: true
        focusPolicy: Qt.TabFocus
        hoverEnabled: true
        opacity: enabled ? 1 : Theme.disabledOpacity
        padding: 6
        leftPadding: 10
        rightPadding: 10
        Accessible.role: Accessible.Button
        Accessible.name: text
        Keys.onReturnPressed: button.clicked()
        Keys.onEnterPressed: button.clicked()
        Keys.onSpacePressed: (event) => event.accepted = true
        Keys.onReleased: (event) => event.accepted = event.key === Qt.Key_Space
        contentItem: RowLayout {
            spacing: 6
            Glyph {
                visible: button.glyph.length > 0
                Layout.preferredWidth: button.textSize + 2
                Layout.preferredHeight: button.textSize + 2
                name: button.glyph
                color: tab.appearance.accent
            }
            Label {
                visible: button.text.length > 0
                text: button.text
                textFormat: Text.PlainText
                font.pixelSize: button.textSize
                color: tab.appearance.text
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
        }
        background: Rectangle {
            radius: Theme.buttonRadius
            visible: button.bordered || button.hovered
            color: button.pressed ? Theme.alpha(tab.appearance.accent, 0.2)
                                  : button.hovered ? Theme.alpha(tab.appearance.accent, 0.1)
                                                   : Theme.alpha(tab.appearance.panel, 0.6)
            border.width: button.bordered ? 1 : 0
            border.color: Theme.alpha(tab.appearance.accent, 0.3)
        }
        FocusRing { shown: button.visualFocus }
    }

    component Note: Label {
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
        font.pixelSize: Theme.dataNoteSize
        color: tab.appearance.muted
    }

    ColumnLayout {
        id: body
        x: tab.ringRoom
        y: tab.ringRoom
        width: Math.min(tab.width - 2 * tab.ringRoom, Theme.dataMaxWidth)
        spacing: Theme.dataSpacing

        Label {
            text: "Звук чувствует контекст"
            font.pixelSize: Theme.dataHeadingSize
            font.weight: Font.Light
            color: tab.appearance.text
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.dataScheduleSpacing
            DataSwitch {
                objectName: "adaptiveSwitch"
                text: "Биоритмы по расписанию"
                checked: tab.adaptation.adaptive
                onToggled: tab.adaptation.adaptive = checked
            }
            Note {
                objectName: "phaseText"
                text: tab.adaptation.phaseText
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.alpha(tab.appearance.accent, 0.12)
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.dataSectionSpacing
            DataSwitch {
                objectName: "heartSwitch"
                text: "Следовать пульсу"
                checked: tab.adaptation.heartSync
                onToggled: tab.adaptation.heartSync = checked
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Glyph {
                    Layout.preferredWidth: 18
                    Layout.preferredHeight: 18
                    Layout.alignment: Qt.AlignVCenter
                    name: "heart.fill"
                    color: tab.appearance.accent
                }
                Label {
                    objectName: "bpmText"
                    text: tab.adaptation.bpmText
                    font.pixelSize: Theme.dataBpmSize
                    font.weight: Font.ExtraLight
                    color: tab.appearance.text
                    Layout.alignment: Qt.AlignBaseline
                }
                Label {
                    text: "BPM"
                    font.pixelSize: Theme.dataNoteSize
                    color: tab.appearance.muted
                    Layout.alignment: Qt.AlignBaseline
                }
                Item { Layout.fillWidth: true }
                Label {
                    objectName: "bpmSource"
                    text: tab.adaptation.bpmSource
                    font.pixelSize: Theme.dataSourceSize
                    color: tab.appearance.muted
                    Layout.alignment: Qt.AlignBaseline
                }
            }
            Note {
                objectName: "heartStatus"
                text: tab.adaptation.heartStatus
            }
            Label {
                objectName: "deviceName"
                visible: tab.adaptation.deviceName.length > 0
                text: tab.adaptation.deviceName
                textFormat: Text.PlainText
                font.pixelSize: Theme.dataNoteSize
                color: tab.appearance.text
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            RowLayout {
                spacing: 8
                DataButton {
                    objectName: "searchButton"
                    text: tab.adaptation.searchTitle
                    onClicked: tab.adaptation.toggleSearch()
                }
                DataButton {
                    objectName: "disconnectButton"
                    visible: tab.adaptation.deviceName.length > 0
                    text: "Отключить"
                    onClicked: tab.adaptation.disconnectSensor()
                }
            }
            Repeater {
                model: tab.adaptation.devices
                delegate: DataButton {
                    required property int index
                    required property string deviceId
                    required property string label
                    objectName: "deviceButton" + index
                    text: label
                    glyph: "sensor.tag.radiowaves.forward"
                    textSize: Theme.dataDeviceSize
                    bordered: false
                    Layout.fillWidth: true
                    onClicked: tab.adaptation.connectDevice(deviceId)
                }
            }
            Note {
                text: "Bluetooth HR-датчик ведёт пульсацию и плавно меняет темп музыки в пределах настроения режима. Для сна влияние мягче. Без свежих данных музыка возвращается к темпу режима. Уровень пульсации включается во вкладке «Слои»."
            }
            Note {
                text: "Умные часы: для передачи пульса потребуется отдельное приложение на часах; в этой версии его нет."
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.alpha(tab.appearance.accent, 0.12)
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.dataSectionSpacing
            DataSwitch {
                objectName: "weatherSwitch"
                text: "Погода"
                checked: tab.adaptation.weatherSync
                onToggled: tab.adaptation.weatherSync = checked
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                TextField {
                    id: cityField
                    objectName: "cityField"
                    Layout.fillWidth: true
                    placeholderText: "Твой город"
                    text: tab.adaptation.city
                    font.pixelSize: Theme.dataToggleSize
                    color: tab.appearance.text
                    placeholderTextColor: tab.appearance.muted
                    Accessible.name: "Город"
                    onTextEdited: tab.adaptation.city = text
                    onAccepted: tab.adaptation.fetchWeather()
                    background: Rectangle {
                        radius: Theme.buttonRadius
                        color: Theme.alpha(tab.appearance.panel, 0.6)
                        border.width: cityField.activeFocus ? Theme.focusRingWidth : 1
                        border.color: cityField.activeFocus ? tab.appearance.accent
                                                            : Theme.alpha(tab.appearance.accent, 0.3)
                    }
                }
                DataButton {
                    objectName: "refreshButton"
                    glyph: "arrow.clockwise"
                    enabled: !tab.adaptation.weatherLoading
                    Accessible.name: "Обновить погоду"
                    ToolTip.visible: hovered
                    ToolTip.text: "Обновить погоду"
                    onClicked: tab.adaptation.fetchWeather()
                }
            }
            Note {
                objectName: "weatherStatus"
                text: tab.adaptation.weatherStatus
            }
            Note {
                text: "При осадках добавляется дождевой слой. Город отправляется в Open-Meteo только при загрузке погоды; затем обновляется каждые 30 минут, пока адаптация погоды включена."
            }
            DataButton {
                objectName: "attributionLink"
                visible: tab.adaptation.attributionUrl.toString().length > 0
                text: "Погода: Open-Meteo · CC BY 4.0"
                textSize: Theme.dataLinkSize
                bordered: false
                Accessible.role: Accessible.Link
                onClicked: Qt.openUrlExternally(tab.adaptation.attributionUrl)
            }
        }
    }
}
