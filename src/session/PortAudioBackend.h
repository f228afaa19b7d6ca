#pragma once
// The default output device through PortAudio: a stereo, non-interleaved float32 callback
// stream. The device list is read again whenever no stream is open, so a device that appeared
// (or replaced the one that went away) is found by the next preparation.
#include "session/AudioBackend.h"

#include <atomic>

struct PaStreamCallbackTimeInfo;

namespace selvo {

class PortAudioBackend final : public AudioBackend {
  public:
    // Sees every rendered buffer on the audio thread, after the render function (tests use it
    // to capture the output). Set while no stream is open.
    using RenderTap = void (*)(void* context, const float* left, const float* right,
                               std::uint32_t frames);

    PortAudioBackend() = default;
    ~PortAudioBackend() override;
    PortAudioBackend(const PortAudioBackend&) = delete;
    PortAudioBackend& operator=(const PortAudioBackend&) = delete;

    double defaultOutputRate() override;
    std::optional<AudioError> open(double rate, RenderFunction render, void* context) override;
    std::optional<AudioError> start() override;
    void stop() override;
    void close() override;
    bool isOpen() const override { return stream_ != nullptr; }
    bool isRunning() const override;
    void setFailureHandler(std::function<void()> handler) override;

    void setRenderTap(RenderTap tap, void* context);

  private:
    static int streamCallback(const void* input, void* output, unsigned long frames,
                              const PaStreamCallbackTimeInfo* time, unsigned long statusFlags,
                              void* self);
    static void streamFinished(void* self);

    // (Re)starts PortAudio so that its device list is current; only while no stream is open.
    bool refreshDevices();
    int usableOutputDevice(double* rate);

    bool initialized_ = false;
    bool deviceListStale_ = true;
    void* stream_ = nullptr;
    RenderFunction render_ = nullptr;
    void* renderContext_ = nullptr;
    RenderTap tap_ = nullptr;
    void* tapContext_ = nullptr;
    // Set around every stop we ask for, so that only an unrequested end counts as a failure.
    std::atomic<bool> stopRequested_{true};
    std::function<void()> failureHandler_;
};

} // namespace selvo
