// A test seam: when the engine has a recorder, every step writes down the notes it started and
// the events it queued, so tests can check the music without listening. Fixed capacity; the
// render path never allocates for it.
#pragma once

#include <cstdint>

struct step_record {
    int64_t step;
    int32_t kind; // 0 voice note, else the sound_event kind queued
    int32_t part; // voice notes: 1 chord, 0 melody
    int32_t instrument;
    int32_t note;
    double velocity; // 0..1
    double delay;    // seconds
    double duration; // seconds, voice notes
};

struct step_recorder {
    static constexpr int capacity = 65536;
    step_record records[capacity];
    int count = 0;
    int dropped = 0;

    void add(const step_record& r) {
        if (count < capacity)
            records[count++] = r;
        else
            ++dropped;
    }
    void clear() { count = dropped = 0; }
};
