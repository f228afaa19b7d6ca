/*
 * Turns the elapsed time of a running ritual into the sound for that moment, and moves the time
 * forward on a skip. sample() keeps no state of its own: it works everything out from the
 * definition, the entry sound and `elapsed`, so it may be called at any rate. skip() asks sample()
 * for the current step and changes nothing but `elapsed`.
 */
#include "programmes/RitualRun.h"

#include "model/Numbers.h"
#include "programmes/LegacyMix.h"

#include <algorithm>
#include <cmath>

namespace selvo {

double RitualRun::playedTime() const {
    // Tested first because comparisons with NaN are false, so it would pass through both std::min
    // and std::max below.
    if (std::isnan(elapsed)) return 0.0;
    return std::max(std::min(elapsed, definition.totalDuration()), 0.0);
}

RitualSample RitualRun::sample() const {
    const std::vector<RitualStep>& steps = definition.steps;
    if (steps.empty()) {
        // Never started so (only valid rituals run); keep playing the entry sound.
        RitualSample s;
        s.mix = settledLegacyMix(entryMix, entryCharacter);
        s.character = entryCharacter;
        s.balance = entryBalance;
        return s;
    }

    const double t = playedTime();
    std::size_t index = steps.size() - 1;
    double end = 0.0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        end += steps[i].duration();
        // Strictly greater, so with steps of 5 and 10 minutes a time of 300 s gives index 1: 300 >
        // 300 fails, 900 > 300 holds.
        if (end > t) {
            index = i;
            break;
        }
    }
    double stepStart = 0.0;
    for (std::size_t i = 0; i < index; ++i)
        stepStart += steps[i].duration();
    const RitualStep& step = steps[index];
    const double stepElapsed = std::max(t - stepStart, 0.0);

    // The glide starts from the full sound of the previous step, not from what was last heard,
    // even if that step was skipped halfway through its own glide.
    const Mix& originMix = index > 0 ? steps[index - 1].mix : entryMix;
    const double originCharacter = index > 0 ? steps[index - 1].character : entryCharacter;
    const double originBalance = index > 0 ? steps[index - 1].balance : entryBalance;

    const Mix from = settledLegacyMix(originMix, originCharacter);
    const Mix to = settledLegacyMix(step.mix, step.character);

    // 12 s for every valid step (at least a minute long); a step without length is reached at
    // once rather than dividing by zero.
    const double length = std::min(step.duration() * 0.2, transitionSeconds);
    const double p = length > 0.0 ? std::min(stepElapsed / length, 1.0) : 1.0;
    // Three seconds into a 12 s glide p is 0.25 and s is 0.15625, so the new sound enters slowly.
    const double s = smoothstep(p);

    RitualSample out;
    out.step = step;
    out.index = static_cast<int>(index);
    out.mix = Mix::interpolate(from, to, s);
    out.character = lerpExact(originCharacter, step.character, s);
    out.balance = lerpExact(originBalance, step.balance, s);
    out.stepElapsed = stepElapsed;
    return out;
}

void RitualRun::skip() {
    if (definition.steps.empty()) {
        elapsed = 0.0;
        return;
    }
    const auto index = static_cast<std::size_t>(sample().index);
    double end = 0.0;
    for (std::size_t i = 0; i <= index; ++i)
        end += definition.steps[i].duration();
    // At the last step this equals totalDuration(), so finished() becomes true.
    elapsed = end;
}

} // namespace selvo
