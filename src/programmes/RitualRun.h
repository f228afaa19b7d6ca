#pragma once
// A ritual being played: the ritual, the sound that played when it started and the playing time
// so far. Never stored; lives only while the session runs it.
#include "model/Mix.h"
#include "programmes/RitualDefinition.h"
#include "programmes/RitualSample.h"

namespace selvo {

struct RitualRun {
    // Seconds over which each step glides in from the one before.
    static constexpr double transitionSeconds = 12.0;

    RitualDefinition definition;
    Mix entryMix;
    double entryCharacter = 0.5;
    double entryBalance = 0.5;
    double elapsed = 0.0; // playing seconds since the start

    // The sound at the current elapsed time: the step whose cumulative end first lies beyond
    // it (a time on a boundary belongs to the later step; past the end, the last step), gliding
    // from the previous step (or the entry sound) over the step's first 12 seconds. Legacy
    // mixes at either end take their end's character as musical complexity first.
    RitualSample sample() const;
    // Jumps to the end of the current step: the start of the next, or the total at the last.
    void skip();

    // Elapsed time clamped to 0 to totalDuration, NaN counting as 0.
    double playedTime() const;
    // Seconds left of the whole ritual; the session ends the run when this is 0.
    double remaining() const { return definition.totalDuration() - playedTime(); }
    bool finished() const { return remaining() == 0.0; }

    friend bool operator==(const RitualRun&, const RitualRun&) = default;
};

} // namespace selvo
