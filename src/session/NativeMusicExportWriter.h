#pragma once
// Renders a snapshot offline into a WAV file (RIFF, PCM, 2 channels, 44100 Hz, 16 bits) with a
// synthesis core of its own. Stateless; runs on the caller's thread.
#include "selvo/sound.h"
#include "session/MusicExportCancellation.h"
#include "session/MusicExportSnapshot.h"
#include "session/SessionParameters.h"

#include <QUrl>
#include <array>
#include <cstdint>
#include <functional>

namespace selvo {

class NativeMusicExportWriter {
  public:
    static constexpr int sampleRate = 44100;
    static constexpr int minSeconds = 1;
    static constexpr int maxSeconds = 300;
    static constexpr std::uint32_t blockFrames = 8192;
    static constexpr std::size_t headerSize = 44;
    static constexpr int parameterCount = coreParameterCount;
    static constexpr std::int64_t fadeInFrames = 8820;   // 0.2 s
    static constexpr std::int64_t fadeOutFrames = 26460; // 0.6 s

    // The core calls the render makes, in the shape of the `sound_` interface, so that a test
    // can put a core of its own behind them.
    struct Core {
        std::function<sound_engine*(double)> create;
        std::function<void(sound_engine*, std::int32_t, float)> set;
        std::function<void(sound_engine*, std::int32_t, std::uint16_t, std::uint16_t, std::uint16_t,
                           float, float)>
            setDrumDesign;
        std::function<void(sound_engine*, std::int32_t, float)> setMusicalIntent;
        std::function<void(sound_engine*, float)> setVoiceDuck;
        std::function<void(sound_engine*, float*, float*, std::uint32_t)> render;
        std::function<void(sound_engine*)> destroy;

        // The synthesis core itself.
        static Core real();
    };

    using Parameters = std::array<double, parameterCount>;
    using Header = std::array<unsigned char, headerSize>;

    // The core parameters in id order, mapped as the live sound maps them: the snapshot's own
    // values split by balance into ambience and music, at export gain, with no daily rhythm,
    // weather or journey. Throws MusicExportFailure(invalid).
    static Parameters parameters(const MusicExportSnapshot& snapshot);

    // Writes `seconds` (1 to 300) of audio to `target`, a local file that must not exist yet.
    // `progress` (0 to 1) is called on this thread at most once per rendered second and once
    // at the end. Throws MusicExportFailure; no file remains after a failure.
    static void render(const MusicExportSnapshot& snapshot, int seconds, const QUrl& target,
                       MusicExportCancellation& cancellation,
                       const std::function<void(double)>& progress,
                       const Core& core = Core::real());

    static Header header(int seconds);
    // Fade in over 0.2 s, out over 0.6 s, smoothstep-shaped; 0 at the first and last frame.
    static float fadeGain(std::int64_t frame, std::int64_t frames);
    // A sample times its gain as 16-bit PCM: clamped to +-32767, rounded half away from zero.
    static std::int16_t pcm(float sample, float gain);
};

} // namespace selvo
