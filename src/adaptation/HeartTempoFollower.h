#pragma once
// Leans the music tempo towards the listener's heart rate without ever jumping: a tempo offset,
// bounded to 12 % of the base tempo (3 % when calm), approaches its target with an 18 s time
// constant and moves at most 0.6 bpm per second. A heart rate of 75 is neutral; 60 bpm either
// side pulls to the full range. Times are seconds of the monotonic heart clock.
#include <optional>

namespace selvo {

struct HeartTempoFollower {
    struct Reading {
        int bpm = 0;
        double time = 0.0; // heart clock seconds when it arrived
        friend bool operator==(const Reading&, const Reading&) = default;
    };

    static constexpr double minTempo = 35.0;
    static constexpr double maxTempo = 110.0;
    static constexpr double fallbackTempo = 64.0;
    static constexpr double readingLifetime = 12.0; // seconds
    static constexpr double maxStep = 2.0;          // seconds counted per advance

    std::optional<Reading> reading;
    std::optional<double> lastAdvance;
    double offset = 0.0;

    friend bool operator==(const HeartTempoFollower&, const HeartTempoFollower&) = default;

    // Counts the time since the last advance (at most 2 s; none when the clock went back),
    // moves the offset and returns the tempo to play, 35 to 110.
    double advance(double baseTempo, bool enabled, bool calm, double at);

    // A reading exists, is not dated after `at` and is at most 12 s older.
    bool readingFresh(double at) const;

    // While a ritual or journey sets the tempo: no offset, and time counts from `now` again.
    void reset(double now);
};

} // namespace selvo
