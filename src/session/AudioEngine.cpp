/*
 * Plays one synthesis core through the backend's stream. The drum design, the intent and the duck
 * level are stored whether or not the core exists, and `prepare` hands the stored ones to a new
 * core before the stream opens. A failure reported by the backend only sets a flag, so the next
 * `prepare` opens a fresh stream around the same core. The audio thread comes in through
 * `renderBlock` alone, with the core as its context.
 */
#include "session/AudioEngine.h"

#include <QMetaObject>
#include <cmath>
#include <utility>

namespace selvo {

AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> backend, QObject* parent)
    : QObject(parent), backend_(std::move(backend)) {
    // The backend may report from its own thread; the owner hears of it on ours.
    backend_->setFailureHandler([this] {
        // The queued call lands on this object's thread, and Qt drops it if the object is
        // destroyed first.
        QMetaObject::invokeMethod(
            this, [this] { streamFailed(); }, Qt::QueuedConnection);
    });
}

AudioEngine::~AudioEngine() {
    // The stream must close first: until then the audio thread may still render from the core
    // destroyed below.
    backend_->close();
    backend_->setFailureHandler({});
    sound_destroy(core_);
}

QString AudioEngine::deviceChangedText() {
    return QStringLiteral("Аудиоустройство изменилось. Нажми «Играть», чтобы продолжить.");
}

void AudioEngine::openStream(double rate) {
    // If the open below throws, the backend stays closed, and the next `prepare` sees that and
    // tries again.
    backend_->close();
    if (auto error = backend_->open(rate, &AudioEngine::renderBlock, core_)) throw *error;
    needsReopen_ = false;
}

void AudioEngine::prepare() {
    if (core_ == nullptr) {
        const double rate = backend_->defaultOutputRate();
        // Written as a negation so that NaN is refused along with zero and negative rates.
        if (!(rate > 0.0) || !std::isfinite(rate)) throw AudioError::noOutput();
        core_ = sound_create(rate);
        if (core_ == nullptr) throw AudioError::noOutput();
        coreRate_ = rate;
        sound_set_drum_design(core_, drumDesign_.mode, drumDesign_.kick, drumDesign_.snare,
                              drumDesign_.hat, drumDesign_.x, drumDesign_.y);
        sound_set_musical_intent(core_, intent_.style, static_cast<float>(intent_.mood));
        sound_set_voice_duck(core_, static_cast<float>(voiceDuck_));
        openStream(rate);
    } else if (needsReopen_ || !backend_->isOpen()) {
        // The core keeps the rate it was made for, whatever the new device prefers.
        openStream(coreRate_);
    }
    if (!backend_->isRunning()) {
        if (auto error = backend_->start()) {
            // A stream that will not start may belong to a device that is gone; the next try
            // opens a fresh one (same core, same rate) on whatever output is there by then.
            needsReopen_ = true;
            throw *error;
        }
    }
}

void AudioEngine::pause() {
    if (backend_->isRunning()) backend_->stop();
}

bool AudioEngine::isRunning() const {
    return backend_->isRunning();
}

void AudioEngine::setParameter(std::int32_t id, float value) {
    // Unlike the design, the intent and the duck, a value pushed before the core exists is
    // dropped, not stored.
    if (core_ != nullptr) sound_set(core_, id, value);
}

std::int64_t AudioEngine::musicStep() const {
    return sound_get_music_step(core_);
}

void AudioEngine::setDrumDesign(const DrumDesignWords& design) {
    drumDesign_ = design;
    if (core_ != nullptr)
        sound_set_drum_design(core_, design.mode, design.kick, design.snare, design.hat, design.x,
                              design.y);
}

void AudioEngine::setMusicalIntent(std::int32_t style, double mood) {
    // Style 7 becomes 0, and a mood of 1.4 becomes 1.0.
    intent_.style = style >= 0 && style <= 4 ? style : 0;
    intent_.mood = std::isfinite(mood) ? std::fmin(1.0, std::fmax(0.0, mood)) : 0.5;
    if (core_ != nullptr)
        sound_set_musical_intent(core_, intent_.style, static_cast<float>(intent_.mood));
}

void AudioEngine::setVoiceDuck(double duck) {
    voiceDuck_ = std::isfinite(duck) ? std::fmin(1.0, std::fmax(0.1, duck)) : 1.0;
    if (core_ != nullptr) sound_set_voice_duck(core_, static_cast<float>(voiceDuck_));
}

void AudioEngine::setOnFailure(std::function<void(const QString&)> onFailure) {
    onFailure_ = std::move(onFailure);
}

void AudioEngine::streamFailed() {
    // Set before the callback, so that a `prepare` called from inside it already opens a new
    // stream.
    needsReopen_ = true;
    if (onFailure_) onFailure_(deviceChangedText());
}

int AudioEngine::renderBlock(void* core, float* const* channels, int channelCount,
                             std::uint32_t frames) {
    if (channels == nullptr || channelCount < 2 || channels[0] == nullptr || channels[1] == nullptr)
        return -1;
    sound_render(static_cast<sound_engine*>(core), channels[0], channels[1], frames);
    return 0;
}

} // namespace selvo
