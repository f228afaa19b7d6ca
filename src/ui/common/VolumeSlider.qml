pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Selvo

// The master volume, 0 to 1, continuous; every step of a drag is sent.
UnitSlider {
    id: slider
    required property real volume

    value: volume
    Accessible.name: "Громкость"
}
