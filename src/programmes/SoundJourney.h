#pragma once
// The five guided journeys. While one runs, the binaural beat moves from the neutral 10 Hz to
// the journey's hold beat, stays there, and returns to 10 Hz at the end.
#include "model/Mix.h"

#include <QString>
#include <array>
#include <optional>

namespace selvo {

enum class SoundJourney { stillness, horizon, timeless, kindness, imagery };

inline constexpr std::array<SoundJourney, 5> allSoundJourneys{
    SoundJourney::stillness, SoundJourney::horizon, SoundJourney::timeless, SoundJourney::kindness,
    SoundJourney::imagery};

// The beat at both ends of every curve, in Hz.
inline constexpr double neutralJourneyBeat = 10.0;

// "stillness", "horizon", ...: the identity in lists.
QString rawValue(SoundJourney journey);
std::optional<SoundJourney> soundJourneyFromRawValue(const QString& raw);

// The beat held through the middle of the journey, in Hz.
double holdBeat(SoundJourney journey);

// The binaural beat in Hz at `at` seconds of a journey lasting `duration` seconds: a
// smoothstep ramp over the first 20 %, the hold beat up to 85 % inclusive, a ramp back to
// 10 Hz over the last 15 %. 10 for a duration not above 0, a negative time or any NaN.
double beat(SoundJourney journey, double at, double duration);

// The sound a journey starts with: a legacy mix (shape version 0) whose beat is the hold beat.
Mix journeyMix(SoundJourney journey);

// Texts shown for a journey: its title, the style line and description of its card, and its
// own cue (also the card's practice hint), shown through the middle of a run.
QString title(SoundJourney journey);
QString styleLine(SoundJourney journey);
QString description(SoundJourney journey);
QString cueText(SoundJourney journey);
// The cues shared by every journey: before 20 % and from 85 % of the run.
QString openingCue();
QString closingCue();

} // namespace selvo
