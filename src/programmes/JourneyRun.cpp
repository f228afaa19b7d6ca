/*
 * Derives what a running journey shows from elapsed and duration alone; nothing is changed or
 * cached.
 */
#include "programmes/JourneyRun.h"

#include <algorithm>
#include <cmath>

namespace selvo {

// With a duration of 600, the opening cue shows below 120 and the closing cue from 510.
QString JourneyRun::cue() const {
    // Compared against the absolute times, not the ratio the beat curve uses.
    if (elapsed < duration * 0.2) return openingCue();
    if (elapsed >= duration * 0.85) return closingCue();
    return cueText(program);
}

QString JourneyRun::phaseWord() const {
    const double p = elapsed / duration;
    // The duration test also catches 0 / 0, whose NaN fails every comparison on p.
    if (!(duration > 0.0) || p >= 1.0) return QStringLiteral("Завершено");
    if (p < 0.2) return QStringLiteral("Настройка");
    if (p < 0.85) return QStringLiteral("Созерцание");
    return QStringLiteral("Возвращение");
}

double JourneyRun::remaining() const {
    const double r = duration - elapsed;
    // NaN fails the comparison and so gives 0.
    return r >= 0.0 ? r : 0.0;
}

double JourneyRun::progress() const {
    const double q = elapsed / duration;
    // Handled before the clamp, which would pass NaN through.
    if (std::isnan(q)) return 1.0;
    return std::clamp(q, 0.0, 1.0);
}

} // namespace selvo
