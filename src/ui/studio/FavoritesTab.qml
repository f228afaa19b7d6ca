pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The "Моё" tab: saving the sound that plays, importing a mix file, and one card per saved
// sound in the list's order: its name, edited in place and stored with every keystroke, play,
// export and delete. An empty list says what the tab is for.
ColumnLayout {
    id: tab
    required property FavoritesModel favorites
    required property AppearanceModel appearance

    spacing: 20

    Label {
        Layout.fillWidth: true
        text: "Твои сочетания"
        font.pixelSize: 16
        font.weight: Font.Light
        color: tab.appearance.text
    }
    LinkButton {
        objectName: "saveFavorite"
        appearance: tab.appearance
        text: "Сохранить текущий микс"
        glyph: "plus"
        textSize: 11
        onClicked: tab.favorites.save()
    }
    Label {
        objectName: "favoritesEmpty"
        Layout.fillWidth: true
        visible: tab.favorites.empty
        text: "Сохрани сочетание, к которому захочется вернуться."
        wrapMode: Text.WordWrap
        lineHeight: 16
        lineHeightMode: Text.FixedHeight
        font.pixelSize: 12
        color: tab.appearance.muted
    }
    LinkButton {
        objectName: "importFavorite"
        appearance: tab.appearance
        text: "Импортировать .selvo"
        glyph: "square.and.arrow.down"
        textSize: 11
        onClicked: tab.favorites.importMix()
    }

    Repeater {
        model: tab.favorites
        delegate: Rectangle {
            id: card
            required property int index
            required property string name
            objectName: "favoriteCard" + index
            Layout.fillWidth: true
            implicitHeight: column.implicitHeight + 24
            radius: 10
            color: Qt.rgba(1, 1, 1, 0.03)

            ColumnLayout {
                id: column
                anchors.fill: parent
                anchors.margins: 12
                spacing: 10

                NameField {
                    objectName: "favoriteName" + card.index
                    Layout.fillWidth: true
                    appearance: tab.appearance
                    text: card.name
                    placeholderText: "Название микса"
                    font.pixelSize: 12
                    leftPadding: 4
                    rightPadding: 4
                    onTextEdited: tab.favorites.rename(card.index, text)
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    TextButton {
                        objectName: "favoritePlay" + card.index
                        appearance: tab.appearance
                        text: "Включить"
                        glyph: "play"
                        textSize: 10
                        tint: tab.appearance.muted
                        onClicked: tab.favorites.play(card.index)
                    }
                    Item { Layout.fillWidth: true }
                    IconButton {
                        objectName: "favoriteExport" + card.index
                        implicitWidth: 26
                        implicitHeight: 26
                        glyph: "square.and.arrow.up"
                        glyphSize: 12
                        tint: tab.appearance.muted
                        tip: "Экспортировать настройки микса"
                        onClicked: tab.favorites.exportMix(card.index)
                    }
                    IconButton {
                        objectName: "favoriteDelete" + card.index
                        implicitWidth: 26
                        implicitHeight: 26
                        glyph: "trash"
                        glyphSize: 12
                        tint: tab.appearance.muted
                        tip: "Удалить микс"
                        onClicked: tab.favorites.remove(card.index)
                    }
                }
            }
        }
    }
}
