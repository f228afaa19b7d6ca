#pragma once
// An audio backend for tests: a settable output rate (0 = no device), start and open failures
// on demand, render calls made by hand, and a device change signalled by hand.
#include "session/AudioBackend.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace selvo::test {

class FakeAudioBackend final : public AudioBackend {
  public:
    // What the test controls.
    double rate = 48000.0;
    std::optional<AudioError> openError;
    std::optional<AudioError> startError;
    // Runs at the start of `close`, while the stream is still open.
    std::function<void()> onClose;

    // What the test observes.
    int openCount = 0;
    int startCount = 0;
    int stopCount = 0;
    int closeCount = 0;
    double openedRate = 0.0;
    std::vector<float> left;
    std::vector<float> right;

    double defaultOutputRate() override { return rate; }

    std::optional<AudioError> open(double r, RenderFunction render, void* context) override {
        close();
        if (openError) return openError;
        ++openCount;
        open_ = true;
        openedRate = r;
        render_ = render;
        context_ = context;
        return std::nullopt;
    }

    std::optional<AudioError> start() override {
        if (!open_) return AudioError::noOutput();
        if (startError) return startError;
        if (!running_) ++startCount;
        running_ = true;
        return std::nullopt;
    }

    void stop() override {
        if (running_) ++stopCount;
        running_ = false;
    }

    void close() override {
        if (!open_) return;
        if (onClose) onClose();
        running_ = false;
        open_ = false;
        ++closeCount;
        render_ = nullptr;
        context_ = nullptr;
    }

    bool isOpen() const override { return open_; }
    bool isRunning() const override { return running_; }
    void setFailureHandler(std::function<void()> handler) override {
        failure_ = std::move(handler);
    }

    // One buffer of `frames` stereo frames through the render function, as the device would ask
    // for it; the result lands in `left` and `right`. -2 when no stream is open.
    int render(std::uint32_t frames) {
        left.assign(frames, 123.0f);
        right.assign(frames, 123.0f);
        std::array<float*, 2> channels{left.data(), right.data()};
        return renderChannels(channels.data(), 2, frames);
    }

    // The same with buffers of the test's choosing (null pointers, one channel).
    int renderChannels(float* const* channels, int count, std::uint32_t frames) {
        if (!open_ || render_ == nullptr) return -2;
        return render_(context_, channels, count, frames);
    }

    // The stream ended by itself, as when the device goes away.
    void signalFailure() {
        running_ = false;
        if (failure_) failure_();
    }

  private:
    bool open_ = false;
    bool running_ = false;
    RenderFunction render_ = nullptr;
    void* context_ = nullptr;
    std::function<void()> failure_;
};

} // namespace selvo::test
