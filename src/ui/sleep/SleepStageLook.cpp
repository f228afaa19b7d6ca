/*
 * Maps each sleep stage to its Russian display name and its colour. Both are plain lookups without
 * state, used by the chart for row labels and bar fills, so a stage added to the enum needs a case
 * in each.
 */
#include "ui/sleep/SleepStageLook.h"

namespace selvo {

QString stageLabel(SleepStage stage) {
    // Leaving out a default case lets compilers warn when an enum value is not handled here.
    switch (stage) {
    case SleepStage::awake:
        return QStringLiteral("Бодрствование");
    case SleepStage::core:
        return QStringLiteral("Лёгкий / Core");
    case SleepStage::deep:
        return QStringLiteral("Глубокий");
    case SleepStage::rem:
        return QStringLiteral("REM");
    case SleepStage::asleep:
        return QStringLiteral("Сон без фаз");
    case SleepStage::inBed:
        return QStringLiteral("В постели");
    }
    // Reached only by a value outside the listed cases, which gets an empty label.
    return {};
}

QColor stageColor(SleepStage stage) {
    // The system's named colours in their dark variants: the window is always dark.
    switch (stage) {
    case SleepStage::awake:
        return QColor(0xFF, 0x9F, 0x0A); // orange
    case SleepStage::core:
        return QColor(0x64, 0xD2, 0xFF); // cyan
    case SleepStage::deep:
        return QColor(0x5E, 0x5C, 0xE6); // indigo
    case SleepStage::rem:
        return QColor(0xBF, 0x5A, 0xF2); // purple
    case SleepStage::asleep:
        return QColor(0x40, 0xC8, 0xE0); // teal
    case SleepStage::inBed:
        return QColor(0x8E, 0x8E, 0x93); // gray
    }
    // A value outside the listed cases gets a default QColor, which is invalid and not one of the
    // palette's colours.
    return {};
}

} // namespace selvo
