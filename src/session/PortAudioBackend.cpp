/*
 * Plays sound through PortAudio's default output by letting a callback pull audio from a render
 * function supplied to open(). A stream is opened, started, stopped and closed in that order, and
 * the device list is re-read only between streams. The audio thread and the controlling thread
 * share one atomic flag that tells a requested stop from a stream that ended by itself; only the
 * latter reaches the failure handler.
 */
#include "session/PortAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <portaudio.h>
#include <utility>

namespace selvo {

namespace {

constexpr int kChannels = 2;
// With the non-interleaved flag the callback's output is an array of channel pointers, which is
// what streamCallback casts it to.
constexpr PaSampleFormat kFormat = paFloat32 | paNonInterleaved;

// The user reads the Russian sentence alone: PortAudio's own text is English, and its code
// travels with the error.
AudioError portAudioError(const char* what, PaError code) {
    // The sentence is passed without its full stop, which is added here.
    return AudioError(QStringLiteral("PortAudio"), static_cast<int>(code),
                      QString::fromUtf8(what) + QLatin1Char('.'));
}

// The index must be valid, because the device info is dereferenced unchecked; callers pass only a
// device that usableOutputDevice() has looked up.
PaStreamParameters stereoParameters(int device) {
    PaStreamParameters p{};
    p.device = device;
    p.channelCount = kChannels;
    p.sampleFormat = kFormat;
    // The sound changes slowly; a roomy buffer keeps it free of dropouts.
    p.suggestedLatency = Pa_GetDeviceInfo(device)->defaultHighOutputLatency;
    p.hostApiSpecificStreamInfo = nullptr;
    return p;
}

} // namespace

PortAudioBackend::~PortAudioBackend() {
    close();
    // Balances only a successful Pa_Initialize, and comes after the stream is closed.
    if (initialized_) Pa_Terminate();
}

// PortAudio lists devices when it initializes, so a fresh list needs a full restart, which would
// take an open stream down with it. If the restart fails, the list stays stale and the next call
// tries again.
bool PortAudioBackend::refreshDevices() {
    if (stream_ != nullptr) return initialized_;
    if (initialized_ && !deviceListStale_) return true;
    if (initialized_) Pa_Terminate();
    initialized_ = Pa_Initialize() == paNoError;
    deviceListStale_ = !initialized_;
    return initialized_;
}

// Returns paNoDevice and a rate of 0 unless the default device takes stereo float at its own
// default rate.
int PortAudioBackend::usableOutputDevice(double* rate) {
    *rate = 0.0;
    if (!refreshDevices()) return paNoDevice;
    const PaDeviceIndex device = Pa_GetDefaultOutputDevice();
    const PaDeviceInfo* info = device == paNoDevice ? nullptr : Pa_GetDeviceInfo(device);
    if (info == nullptr || info->maxOutputChannels < kChannels ||
        !std::isfinite(info->defaultSampleRate) || info->defaultSampleRate <= 0.0) {
        // Nothing usable now: look again next time, a device may appear.
        deviceListStale_ = true;
        return paNoDevice;
    }
    const PaStreamParameters p = stereoParameters(device);
    if (Pa_IsFormatSupported(nullptr, &p, info->defaultSampleRate) != paFormatIsSupported) {
        deviceListStale_ = true;
        return paNoDevice;
    }
    *rate = info->defaultSampleRate;
    return device;
}

double PortAudioBackend::defaultOutputRate() {
    // An open stream answers for itself, since the default device may have changed meanwhile.
    if (stream_ != nullptr) {
        const PaStreamInfo* info = Pa_GetStreamInfo(stream_);
        return info != nullptr ? info->sampleRate : 0.0;
    }
    double rate = 0.0;
    usableOutputDevice(&rate);
    return rate;
}

std::optional<AudioError> PortAudioBackend::open(double rate, RenderFunction render,
                                                 void* context) {
    // Closing first marks the list stale, so the lookup below sees the devices as they are now.
    close();
    double deviceRate = 0.0;
    const int device = usableOutputDevice(&deviceRate);
    if (device == paNoDevice || render == nullptr) return AudioError::noOutput();

    // Stored before the stream exists, because the callback reads them without checking.
    render_ = render;
    renderContext_ = context;
    const PaStreamParameters p = stereoParameters(device);
    PaStream* stream = nullptr;
    const PaError err = Pa_OpenStream(&stream, nullptr, &p, rate, paFramesPerBufferUnspecified,
                                      paNoFlag, streamCallback, this);
    if (err != paNoError) {
        deviceListStale_ = true;
        return portAudioError("Не удалось открыть аудиовыход", err);
    }
    stream_ = stream;
    // A stream not yet started counts as stopped on request; start() clears the flag.
    stopRequested_.store(true);
    // PortAudio accepts this callback only while the stream is stopped, so it is set before any
    // start.
    Pa_SetStreamFinishedCallback(stream_, streamFinished);
    return std::nullopt;
}

std::optional<AudioError> PortAudioBackend::start() {
    if (stream_ == nullptr) return AudioError::noOutput();
    if (Pa_IsStreamActive(stream_) == 1) return std::nullopt;
    // A stream that ended on its own is neither active nor stopped; stop it before restarting,
    // as a stop we ask for, so that its end is not reported a second time.
    if (Pa_IsStreamStopped(stream_) == 0) {
        stopRequested_.store(true);
        Pa_AbortStream(stream_);
    }
    // Cleared before starting, so that a stream that dies immediately is still reported.
    stopRequested_.store(false);
    const PaError err = Pa_StartStream(stream_);
    if (err != paNoError) {
        stopRequested_.store(true);
        return portAudioError("Не удалось запустить аудиовыход", err);
    }
    return std::nullopt;
}

void PortAudioBackend::stop() {
    if (stream_ == nullptr) return;
    // Must precede the stop, since the finished callback reads the flag while the stream is
    // ending.
    stopRequested_.store(true);
    if (Pa_IsStreamStopped(stream_) == 0) Pa_StopStream(stream_);
}

void PortAudioBackend::close() {
    if (stream_ == nullptr) return;
    stopRequested_.store(true);
    // Closing joins the audio thread, so neither callback runs once this returns.
    Pa_CloseStream(stream_);
    stream_ = nullptr;
    deviceListStale_ = true;
}

bool PortAudioBackend::isRunning() const {
    // The call returns 1 when active, 0 when not and a negative code on error, hence the exact
    // comparison.
    return stream_ != nullptr && Pa_IsStreamActive(stream_) == 1;
}

// Called from PortAudio's finished callback, not from the caller's code, so it should be set
// before a stream starts.
void PortAudioBackend::setFailureHandler(std::function<void()> handler) {
    failureHandler_ = std::move(handler);
}

void PortAudioBackend::setRenderTap(RenderTap tap, void* context) {
    tap_ = tap;
    tapContext_ = context;
}

// Every path returns paContinue, so the stream never ends from inside the callback; a failing
// render gives silence and the next buffer tries again.
int PortAudioBackend::streamCallback(const void*, void* output, unsigned long frames,
                                     const PaStreamCallbackTimeInfo*, unsigned long, void* user) {
    auto* self = static_cast<PortAudioBackend*>(user);
    auto* channels = static_cast<float* const*>(output);
    if (channels == nullptr) return paContinue;
    const auto n = static_cast<std::uint32_t>(std::min<unsigned long>(frames, UINT32_MAX));
    if (self->render_(self->renderContext_, channels, kChannels, n) != 0) {
        // Never hand the device whatever the buffers held before.
        for (int c = 0; c < kChannels; ++c)
            if (channels[c] != nullptr) std::fill_n(channels[c], n, 0.0f);
        return paContinue;
    }
    // Reached only after a successful render, so the tap does not see the silent buffers.
    if (self->tap_ != nullptr) self->tap_(self->tapContext_, channels[0], channels[1], n);
    return paContinue;
}

// A vanished device, for example, ends the stream with the flag still false, and the handler runs.
void PortAudioBackend::streamFinished(void* user) {
    auto* self = static_cast<PortAudioBackend*>(user);
    if (!self->stopRequested_.load() && self->failureHandler_) self->failureHandler_();
}

} // namespace selvo
