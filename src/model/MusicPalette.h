#pragma once
// Ten named palettes per theme. A palette is a tenth of the seed range (a seed band); picking
// one moves the mix's seed into that band, keeping its offset from the band's start.
#include "model/Mix.h"

#include <QString>
#include <array>
#include <cstdint>

namespace selvo {

struct MusicPalette {
    static constexpr int bandCount = 10;

    // [theme raw value][band]: the palette names.
    static const std::array<std::array<QString, bandCount>, 7>& names();

    // First seed of band b (0 to 9): b * 2^20 / 10 rounded up.
    static constexpr std::int64_t bandStart(int band) {
        return (static_cast<std::int64_t>(band) * Mix::seedCount + bandCount - 1) / bandCount;
    }
    // Last seed of band b; band 9 ends at 1048575.
    static constexpr std::int64_t bandEnd(int band) {
        return band >= bandCount - 1 ? Mix::seedCount - 1 : bandStart(band + 1) - 1;
    }
    // The band a seed lies in, the seed first clamped into 0 to 1048575.
    static int band(std::int64_t seed);

    // The seed moved into band `select` (clamped to 0 to 9). A negative seed counts as 0; the
    // offset within the band is kept, but never beyond the end of the target band, so the
    // result always lies in 0 to 1048575.
    static std::int64_t seed(std::int64_t seed, std::int64_t select);
};

} // namespace selvo
