#pragma once
// The package's own refusal of a mix file: not a supported sound, or too large.
#include <QString>

namespace selvo {

enum class StationPackageError { invalid };

// "Нужен поддерживаемый микс «Selvo» размером до 256 КБ."
QString localizedDescription(StationPackageError error);

} // namespace selvo
