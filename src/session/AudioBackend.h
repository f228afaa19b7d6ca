#pragma once
// The output device as the audio engine sees it: one stereo, non-interleaved float32 stream on
// the default output, fed by a render function on the device's own thread.
#include "session/AudioError.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace selvo {

class AudioBackend {
  public:
    // Fills `channelCount` buffers of `frames` samples; returns 0, or -1 when the buffers are
    // unusable. Runs on the audio thread: it must not allocate, lock or block.
    using RenderFunction = int (*)(void* context, float* const* channels, int channelCount,
                                   std::uint32_t frames);

    virtual ~AudioBackend() = default;

    // Sample rate of the default output when it takes stereo float32; 0 when there is none.
    virtual double defaultOutputRate() = 0;

    // Opens the stream at `rate` (closed but not started). The render function and its context
    // stay in use until `close`.
    virtual std::optional<AudioError> open(double rate, RenderFunction render, void* context) = 0;
    virtual std::optional<AudioError> start() = 0;
    // Stops the stream and keeps it open, so that `start` can resume it.
    virtual void stop() = 0;
    virtual void close() = 0;

    virtual bool isOpen() const = 0;
    virtual bool isRunning() const = 0;

    // Called, from any thread, when the stream stopped without being asked to (the device went
    // away or changed). Set before `open`; never called after `close` returned.
    virtual void setFailureHandler(std::function<void()> handler) = 0;
};

} // namespace selvo
