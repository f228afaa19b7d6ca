#pragma once
// Live output: one synthesis core, created at the output's rate on the first successful
// preparation and kept for the whole run, played through the audio backend's stream.
//
// Main thread only, except `renderBlock`, which runs on the audio thread.
#include "session/AudioBackend.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <selvo/sound.h>

namespace selvo {

class AudioEngine final : public QObject {
    Q_OBJECT

  public:
    // The core's own words for a drum design: mode 0 automatic, 1 map, 2 own pattern;
    // 16-step masks; x (syncopation) and y (density) in 0 to 1.
    struct DrumDesignWords {
        std::int32_t mode = 0;
        std::uint16_t kick = 0x1111;
        std::uint16_t snare = 0x1010;
        std::uint16_t hat = 0x5555;
        float x = 0.35f;
        float y = 0.45f;
    };
    // Style 0 to 4, mood 0 to 1.
    struct Intent {
        std::int32_t style = 0;
        double mood = 0.5;
    };

    explicit AudioEngine(std::unique_ptr<AudioBackend> backend, QObject* parent = nullptr);
    // Stops and closes the stream before the core goes away.
    ~AudioEngine() override;
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Makes sure the core exists and the stream runs. Throws `AudioError`: "no output" when
    // there is no usable device, else the backend's own error.
    void prepare();
    // Stops the stream but keeps it and the core, so that `prepare` resumes at once.
    void pause();

    bool isRunning() const;
    bool hasCore() const { return core_ != nullptr; }
    sound_engine* core() const { return core_; }
    // The rate the core was created for; 0 before that.
    double coreRate() const { return coreRate_; }

    // Parameter push and music step; nothing happens before the core exists.
    void setParameter(std::int32_t id, float value);
    std::int64_t musicStep() const;

    const DrumDesignWords& drumDesign() const { return drumDesign_; }
    void setDrumDesign(const DrumDesignWords& design);
    // Style outside 0 to 4 becomes 0; a mood that is not finite 0.5, else clamped into 0 to 1.
    void setMusicalIntent(std::int32_t style, double mood);
    const Intent& musicalIntent() const { return intent_; }
    // Music level while a voice speaks: not finite becomes 1, else clamped into 0.1 to 1.
    void setVoiceDuck(double duck);
    double voiceDuck() const { return voiceDuck_; }

    // Told, on the main thread, when the output device changed or the stream stopped by itself.
    void setOnFailure(std::function<void(const QString&)> onFailure);

    static QString deviceChangedText();

    // The audio thread's whole work: two channel buffers in, one core render. -1 for anything
    // but two usable buffers. `core` is the `sound_engine*`.
    static int renderBlock(void* core, float* const* channels, int channelCount,
                           std::uint32_t frames);

  private:
    void streamFailed();
    void openStream(double rate);

    std::unique_ptr<AudioBackend> backend_;
    sound_engine* core_ = nullptr;
    double coreRate_ = 0.0;
    bool needsReopen_ = false;
    DrumDesignWords drumDesign_;
    Intent intent_;
    double voiceDuck_ = 1.0;
    std::function<void(const QString&)> onFailure_;
};

} // namespace selvo
