/*
 * Runs one announcement at a time, from the request to the engine's last report. `speak` lowers
 * the music, arms two watchdogs and hands the text to the engine, at once or after a pause; an
 * engine report, a refusal, a timeout or a caller then ends it through `stop`, which restores the
 * music level. Delayed calls and reports carry the utterance's number and are ignored once it is
 * no longer the current one.
 */
#include "station/StationAnnouncer.h"

#include "model/Text.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace selvo {

namespace {

StationAnnouncer::StartDelay timersUnder(QObject* parent) {
    // The returned function cancels the delay. It holds a guarded pointer, so calling it after the
    // timer has fired and been deleted does nothing.
    return [parent](double seconds, std::function<void()> work) -> std::function<void()> {
        auto* timer = new QTimer(parent);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, work = std::move(work)] {
            timer->deleteLater();
            work();
        });
        // Seconds become whole milliseconds: 0.25 gives 250, a negative delay gives 0, and
        // anything above an hour is cut to an hour.
        timer->start(int(std::lround(std::clamp(seconds, 0.0, 3600.0) * 1000.0)));
        return [guard = QPointer<QTimer>(timer)] {
            if (!guard) return;
            guard->stop();
            guard->deleteLater();
        };
    };
}

} // namespace

double StationAnnouncer::effectiveVolume(double level, double master) {
    if (std::isnan(level) || std::isnan(master) || level < 0.0 || master < 0.0) return 0.0;
    return std::min(level, 1.0) * std::min(master, 1.0);
}

StationAnnouncer::StationAnnouncer(std::unique_ptr<Speaker> speaker, StartDelay startDelay)
    : speaker_(std::move(speaker)),
      startDelay_(startDelay ? std::move(startDelay) : timersUnder(&timers_)) {
    speaker_->setOnEvent([this](std::uint64_t id, SpeakerEvent event) { report(id, event); });
}

StationAnnouncer::~StationAnnouncer() {
    // No delay may run into a gone announcer, and the engine falls silent with it.
    cancel(cancelHandOver_);
    cancelWatchdogs();
    speaker_->setOnEvent([](std::uint64_t, SpeakerEvent) {});
    if (handedOver_) speaker_->stop();
}

void StationAnnouncer::setOnDuck(std::function<void(double)> callback) {
    onDuck_ = std::move(callback);
}

void StationAnnouncer::setOnStatus(std::function<void(const QString&)> callback) {
    onStatus_ = std::move(callback);
}

void StationAnnouncer::setMusicPlaying(std::function<bool()> callback) {
    musicPlaying_ = std::move(callback);
}

QList<SpeechVoice> StationAnnouncer::voices() const {
    return sortedVoices(speaker_->voices());
}

void StationAnnouncer::speak(const QString& text, const QString& voiceID, double level,
                             double master, bool preview) {
    // A request made during an announcement is dropped, not queued, and brings no status.
    if (speaking_) return;
    if (text.trimmed().isEmpty()) return;
    const double volume = effectiveVolume(level, master);
    if (!(volume > 0.0)) {
        onStatus_(silentStatus());
        return;
    }

    Utterance utterance;
    utterance.text = leftGraphemes(text, textLimit);
    utterance.volume = volume;
    utterance.rate = rateFactor;
    // The chosen voice when it is installed, else the engine's voice for Russian (and the
    // engine's own choice when it has none).
    utterance.language = fallbackLanguage();
    if (!voiceID.isEmpty()) {
        const QList<SpeechVoice> installed = speaker_->voices();
        const auto match =
            std::find_if(installed.begin(), installed.end(),
                         [&](const SpeechVoice& v) { return v.identifier == voiceID; });
        if (match != installed.end()) {
            utterance.voice = match->identifier;
            utterance.language = match->language;
        }
    }
    const bool delayed = musicPlaying_();

    // A fresh number for each utterance lets late callbacks of an earlier one be told apart from
    // this one's.
    const std::uint64_t id = ++lastID_;
    current_ = id;
    speaking_ = true;
    previewing_ = preview;
    started_ = false;
    handedOver_ = false;
    lastMaster_ = master;
    onDuck_(duckLevel);
    onStatus_(preview ? previewStatus() : onAirStatus());

    // The watchdogs count from here, the pause before the voice included.
    cancelWatchdogs();
    cancelStartWatchdog_ = startDelay_(startTimeoutSeconds, [this, id] {
        cancelStartWatchdog_ = nullptr;
        if (current_ == id && !started_) stop(unavailableStatus());
    });
    // No number is checked here: `stop` and the next `speak` both cancel this delay, so it can't
    // outlast its utterance.
    cancelOverallWatchdog_ = startDelay_(overallTimeoutSeconds, [this] {
        cancelOverallWatchdog_ = nullptr;
        stop(cutOffStatus());
    });

    // While music plays the duck settles before the voice begins.
    cancel(cancelHandOver_);
    if (delayed)
        cancelHandOver_ = startDelay_(preDelaySeconds, [this, id, utterance] {
            cancelHandOver_ = nullptr;
            handOver(id, utterance);
        });
    else
        handOver(id, utterance);
}

void StationAnnouncer::handOver(std::uint64_t id, const Utterance& utterance) {
    if (current_ != id) return;
    // Set before the call, so that a `stop` arriving while the engine is taking the text would
    // also silence the engine. A refusal clears it, as there is then nothing to silence.
    handedOver_ = true;
    if (!speaker_->speak(id, utterance)) {
        handedOver_ = false;
        stop(unavailableStatus());
    }
}

// Also works when idle: the music level is set to full again and a non-empty status is still sent.
void StationAnnouncer::stop(const QString& status) {
    // Cleared first, so a cancel report caused by silencing the engine below matches no utterance
    // and can't end this one twice.
    current_.reset();
    cancelWatchdogs();
    cancel(cancelHandOver_);
    if (handedOver_) speaker_->stop();
    handedOver_ = false;
    speaking_ = false;
    previewing_ = false;
    onDuck_(1.0);
    if (!status.isEmpty()) onStatus_(status);
}

void StationAnnouncer::report(std::uint64_t id, SpeakerEvent event) {
    if (current_ != id) return;
    if (event == SpeakerEvent::started) {
        started_ = true;
        // Only the start limit is lifted; the overall limit keeps running until the utterance
        // ends.
        cancel(cancelStartWatchdog_);
        return;
    }
    // Finished or cancelled: the engine holds nothing more to silence.
    handedOver_ = false;
    stop(doneStatus());
}

void StationAnnouncer::cancelWatchdogs() {
    cancel(cancelStartWatchdog_);
    cancel(cancelOverallWatchdog_);
}

void StationAnnouncer::cancel(std::function<void()>& pending) {
    if (!pending) return;
    // The slot is emptied before the call, so a second cancel finds nothing to run.
    auto run = std::move(pending);
    pending = nullptr;
    run();
}

} // namespace selvo
