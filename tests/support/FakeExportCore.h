#pragma once
// A stand-in synthesis core for the offline export, with the shape of the real one: every frame
// it renders is `value`, except that frame `badFrame` (counted from the first frame of the
// render) gets `badValue` on the chosen channel. While `hold` is set, render waits, so a test
// can act on a running export.
#include "session/NativeMusicExportWriter.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <thread>

namespace selvo::test {

struct FakeExportCore {
    float value = 0.0f;
    std::int64_t badFrame = -1;
    float badValue = std::numeric_limits<float>::quiet_NaN();
    bool badOnRight = false;
    std::atomic<bool> hold{false};
    std::atomic<int> created{0};
    std::atomic<int> destroyed{0};
    std::atomic<int> renderCalls{0}; // counted on entry, before any hold
    std::int64_t rendered = 0;

    NativeMusicExportWriter::Core calls() {
        NativeMusicExportWriter::Core core;
        core.create = [this](double) {
            ++created;
            return reinterpret_cast<sound_engine*>(this);
        };
        core.set = [](sound_engine*, std::int32_t, float) {};
        core.setDrumDesign = [](sound_engine*, std::int32_t, std::uint16_t, std::uint16_t,
                                std::uint16_t, float, float) {};
        core.setMusicalIntent = [](sound_engine*, std::int32_t, float) {};
        core.setVoiceDuck = [](sound_engine*, float) {};
        core.render = [this](sound_engine*, float* left, float* right, std::uint32_t frames) {
            ++renderCalls;
            while (hold.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            for (std::uint32_t i = 0; i < frames; ++i) {
                left[i] = value;
                right[i] = value;
                if (rendered + i == badFrame) (badOnRight ? right : left)[i] = badValue;
            }
            rendered += frames;
        };
        core.destroy = [this](sound_engine*) { ++destroyed; };
        return core;
    }
};

} // namespace selvo::test
