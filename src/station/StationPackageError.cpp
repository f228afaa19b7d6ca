/*
 * Each error value gets the same Russian text, so the argument stays unnamed.
 */
#include "station/StationPackageError.h"

namespace selvo {

QString localizedDescription(StationPackageError) {
    return QStringLiteral("Нужен поддерживаемый микс «Selvo» размером до 256 КБ.");
}

} // namespace selvo
