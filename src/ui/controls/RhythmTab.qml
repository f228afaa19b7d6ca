pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Selvo

// The studio's "Ритмы" tab: the page picker and the page it names (tone presets, journeys,
// biorhythm). Every value comes from the session and every change goes into it.
ColumnLayout {
    id: tab
    required property RhythmControlsModel model
    required property AppearanceModel appearance

    spacing: 22

    RhythmSegments {
        objectName: "rhythmPagePicker"
        Layout.fillWidth: true
        appearance: tab.appearance
        label: "Раздел ритмов"
        titles: tab.model.pageTitles
        current: tab.model.pageSegment
        onChosen: index => tab.model.chooseSegment(index)
    }

    RhythmPresetsPage {
        objectName: "rhythmPresetsPage"
        Layout.fillWidth: true
        visible: tab.model.shownPage === 0
        model: tab.model
        appearance: tab.appearance
    }
    JourneyControls {
        objectName: "rhythmJourneysPage"
        Layout.fillWidth: true
        visible: tab.model.shownPage === 2
        model: tab.model.journeys
        appearance: tab.appearance
    }
    RhythmBiorhythmPage {
        objectName: "rhythmBiorhythmPage"
        Layout.fillWidth: true
        visible: tab.model.shownPage === 1
        model: tab.model
        appearance: tab.appearance
    }
}
