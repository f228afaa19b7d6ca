/*
 * Holds the preset table as a function-local static, built on the first call and shared by every
 * later one. Position matters: `applyPreset` selects by index and `cornerIDs` names entries 0 to
 * 3, so reordering changes both.
 */
#include "model/DrumPresets.h"

namespace selvo {

// Strengths and masks are written out separately and nothing here derives one from the other, so a
// changed hit must be changed in both. The kick of the first preset has hits at steps 0 and 8:
// 0x0001 + 0x0100 = 0x0101. Each preset needs three masks, or `applyPreset` ignores it.
const std::vector<TrackDrumPreset>& TrackLibrary::presets() {
    // Steps 0 to 15 per row (kick, snare, hat), strength 0 to 100; masks bit i = step i.
    static const std::vector<TrackDrumPreset> library{
        {QStringLiteral("soft-pocket"),
         QStringLiteral("Мягкий карман"),
         {{92, 0, 0, 0, 0, 0, 0, 0, 76, 0, 0, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 62, 0, 0, 0, 0, 0, 0, 0, 65, 0, 0, 0},
          {0, 0, 35, 0, 0, 0, 34, 0, 0, 0, 32, 0, 0, 0, 29, 0}},
         {0x0101, 0x1010, 0x4444}},
        {QStringLiteral("loose-steps"),
         QStringLiteral("Свободный шаг"),
         {{86, 0, 0, 0, 0, 0, 70, 0, 0, 0, 0, 64, 0, 0, 0, 0},
          {0, 0, 0, 0, 59, 0, 0, 0, 0, 0, 0, 0, 67, 0, 0, 0},
          {0, 0, 35, 0, 0, 35, 0, 0, 0, 0, 35, 0, 0, 0, 33, 0}},
         {0x0841, 0x1010, 0x4424}},
        {QStringLiteral("steady-drive"),
         QStringLiteral("Ровный ход"),
         {{94, 0, 0, 0, 0, 0, 66, 0, 82, 0, 0, 60, 0, 0, 0, 0},
          {0, 0, 0, 0, 74, 0, 0, 0, 0, 0, 0, 0, 79, 0, 0, 0},
          {42, 0, 40, 0, 42, 0, 36, 0, 39, 0, 41, 0, 37, 0, 42, 0}},
         {0x0941, 0x1010, 0x5555}},
        {QStringLiteral("broken-drive"),
         QStringLiteral("Ломаный ход"),
         {{93, 0, 0, 52, 0, 0, 77, 0, 0, 66, 0, 71, 0, 0, 59, 0},
          {0, 0, 0, 0, 78, 0, 0, 0, 0, 0, 0, 30, 84, 0, 0, 25},
          {39, 37, 33, 34, 33, 38, 36, 37, 38, 36, 35, 37, 37, 36, 33, 33}},
         {0x4A49, 0x9810, 0xFFFF}},
        {QStringLiteral("half-time"),
         QStringLiteral("Полушаг"),
         {{93, 0, 0, 0, 0, 0, 61, 0, 0, 0, 74, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 0, 0, 0, 78, 0, 0, 0, 0, 0, 0, 0},
          {27, 0, 26, 0, 32, 0, 27, 0, 28, 0, 29, 0, 31, 0, 28, 0}},
         {0x0441, 0x0100, 0x5555}},
        {QStringLiteral("night-pocket"),
         QStringLiteral("Ночной карман"),
         {{83, 0, 0, 0, 0, 0, 0, 56, 0, 0, 69, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 68, 0, 0, 0, 0, 0, 0, 0, 73, 0, 0, 23},
          {34, 0, 0, 33, 32, 0, 0, 29, 31, 0, 0, 28, 31, 0, 0, 32}},
         {0x0481, 0x9010, 0x9999}},
    };
    // The reference stays valid until static objects are destroyed at exit, so callers need no
    // copy.
    return library;
}

} // namespace selvo
