// Every mix file goes through one reader: favourites' recipes, station packages and bare
// portable mixes. Whatever it accepts must write out and read back.
#include "station/StationMixPackage.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto package = selvo::StationMixPackage::read(bytes);
    if (!package) return 0;
    const auto written = package->data();
    if (!written || !selvo::StationMixPackage::read(*written)) std::abort();
    return 0;
}
