#pragma once
// The station's speech announcer over a speech engine: one utterance at a time, the music
// ducked to 0.32 while it speaks, a Russian status line for each turn, and two watchdogs for an
// engine that never starts (3 s) or never ends (60 s). Utterances are told apart by a number of
// their own, so a late report about an older one never ends the current one.
//
// Everything runs on the main thread: the engine reports there, and the delays run there.
#include "station/Speaker.h"
#include "station/StationVoice.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace selvo {

class StationAnnouncer final : public StationVoice {
  public:
    // Runs `work` once on the main thread after `seconds` unless the returned function is
    // called first; calling it after the work ran does nothing.
    using StartDelay =
        std::function<std::function<void()>(double seconds, std::function<void()> work)>;

    static constexpr double duckLevel = 0.32;
    static constexpr double preDelaySeconds = 0.35; // before the voice, while music plays
    static constexpr double startTimeoutSeconds = 3.0;
    static constexpr double overallTimeoutSeconds = 60.0;
    static constexpr int textLimit = 700;      // user-perceived characters
    static constexpr double rateFactor = 0.92; // of the engine's normal rate
    // The language of the voice used when the chosen one is not installed.
    static QString fallbackLanguage() { return QStringLiteral("ru"); }

    static QString onAirStatus() { return QStringLiteral("В эфире — объявление"); }
    static QString previewStatus() { return QStringLiteral("Предпрослушивание голоса"); }
    static QString silentStatus() {
        return QStringLiteral("Громкость голоса или плеера равна нулю");
    }
    static QString doneStatus() { return QStringLiteral("Музыка продолжается"); }
    static QString unavailableStatus() {
        return QStringLiteral("Системный голос пока недоступен — музыка продолжается");
    }
    static QString cutOffStatus() { return QStringLiteral("Голос завершён"); }

    // min(level, 1) × min(master, 1); 0 when either is negative or not a number.
    static double effectiveVolume(double level, double master);

    // Without `startDelay`, delays are timers on the calling thread's event loop.
    explicit StationAnnouncer(std::unique_ptr<Speaker> speaker, StartDelay startDelay = {});
    ~StationAnnouncer() override;

    void speak(const QString& text, const QString& voiceID, double level, double master,
               bool preview) override;
    void stop(const QString& status) override;
    bool speaking() const override { return speaking_; }
    bool previewing() const override { return previewing_; }
    double lastMaster() const override { return lastMaster_; }
    void setOnDuck(std::function<void(double)> callback) override;
    void setOnStatus(std::function<void(const QString&)> callback) override;
    void setMusicPlaying(std::function<bool()> callback) override;
    QList<SpeechVoice> voices() const override;

  private:
    void handOver(std::uint64_t id, const Utterance& utterance);
    void report(std::uint64_t id, SpeakerEvent event);
    void cancelWatchdogs();
    static void cancel(std::function<void()>& pending);

    std::unique_ptr<Speaker> speaker_;
    // Parent of the default timers: they go with the announcer.
    QObject timers_;
    StartDelay startDelay_;
    std::function<void()> cancelHandOver_;
    std::function<void()> cancelStartWatchdog_;
    std::function<void()> cancelOverallWatchdog_;

    std::optional<std::uint64_t> current_;
    std::uint64_t lastID_ = 0;
    bool handedOver_ = false; // the engine holds `current_`
    bool started_ = false;
    bool speaking_ = false;
    bool previewing_ = false;
    double lastMaster_ = 0.0;

    std::function<void(double)> onDuck_ = [](double) {};
    std::function<void(const QString&)> onStatus_ = [](const QString&) {};
    std::function<bool()> musicPlaying_ = [] { return false; };
};

} // namespace selvo
