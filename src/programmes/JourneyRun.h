#pragma once
// A journey being played: never stored, lives only while the session runs it.
#include "programmes/SoundJourney.h"

#include <QString>

namespace selvo {

struct JourneyRun {
    SoundJourney program = SoundJourney::stillness;
    double duration = 0.0; // seconds
    double elapsed = 0.0;  // playing seconds since the start

    // The opening cue before 20 % of the duration, the closing cue from 85 % on, else the
    // journey's own text (so a NaN elapsed shows the journey's own text).
    QString cue() const;
    // "Настройка", "Созерцание", "Возвращение", or "Завершено" once the run has reached its end
    // (or has no length).
    QString phaseWord() const;
    // The beat the run sends now.
    double currentBeat() const { return beat(program, elapsed, duration); }
    // Seconds left, never negative; 0 when the difference is not a number.
    double remaining() const;
    // Share played, 0 to 1; a quotient that is not a number counts as 1.
    double progress() const;
    // The session ends the journey once elapsed is no longer below the duration.
    bool finished() const { return !(elapsed < duration); }

    friend bool operator==(const JourneyRun&, const JourneyRun&) = default;
};

} // namespace selvo
