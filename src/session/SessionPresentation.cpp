// What the system's now-playing display shows, the theme and mode stepping of its next and
// previous commands, and the small texts the views take from the session.
#include "session/Session.h"

#include "adaptation/NowPlayingPresentation.h"
#include "model/ModeCatalogue.h"
#include "model/MusicAppearance.h"
#include "model/MusicTheme.h"
#include "model/Numbers.h"
#include "programmes/UuidText.h"
#include "session/ModesController.h"
#include "session/ProgrammesController.h"
#include "session/WallClock.h"

#include <cmath>

namespace selvo {

namespace {

const QString dot = QStringLiteral(" · ");

// The second line of a journey's title: its sound, told apart from the style line of its card.
const char* journeySound(SoundJourney journey) {
    // There is no default case, so switch warnings can point out a journey added without its text.
    // The return at the end serves only values outside the enum.
    switch (journey) {
    case SoundJourney::stillness:
        return "Приглушённые клавиши";
    case SoundJourney::horizon:
        return "Воздушная сцена";
    case SoundJourney::timeless:
        return "Неспешный эмбиент";
    case SoundJourney::kindness:
        return "Камерная мелодия";
    case SoundJourney::imagery:
        return "Пространственные созвучия";
    }
    return "";
}

// Needs position in 0 to count - 1. The remainder keeps the sign of step, so count is added before
// the last remainder: position 0, step -1, count 8 gives 7 % 8 = 7, and position 6, step 1, count
// 7 gives 14 % 7 = 0.
int wrapped(int position, int step, int count) {
    return (position + step % count + count) % count;
}

} // namespace

int Session::appearanceKey() const {
    return appearanceKeyFor(effectiveMix());
}

// An appearance chosen by hand, 0 or above, wins over the theme. Otherwise the theme number is cut
// to a whole one, held in -1 to 1000; a key that matches no theme is shown as keys by
// nowPlayingPresentation().
int Session::appearanceKeyFor(const Mix& effective) const {
    if (appearanceSelection_ >= 0) return appearanceSelection_;
    return int(saturatingTrunc(effective.theme, -1, 1000, 0));
}

void Session::publishAppearanceKey(const Mix& effective) {
    const int key = appearanceKeyFor(effective);
    if (key == publishedAppearanceKey_) return;
    // Stored before the signal, so a slot that leads back here with the same key does not emit it
    // again.
    publishedAppearanceKey_ = key;
    emit appearanceKeyChanged();
}

NowPlayingPresentation Session::nowPlayingPresentation() const {
    return nowPlayingPresentation(effectiveMix());
}

// The first match wins: a ritual, a journey, pomodoro, a configured mode, then the plain theme.
// The two programmes return early with their own times; the other three share the album line and
// the timer at the end.
NowPlayingPresentation Session::nowPlayingPresentation(const Mix& effective) const {
    NowPlayingPresentation p;
    p.theme = musicThemeOrKeys(effective.theme);
    p.appearanceTheme =
        musicThemeFromRawValue(appearanceKeyFor(effective)).value_or(MusicTheme::keys);
    const QString atmosphere = appearance(p.appearanceTheme).atmosphere;

    if (const auto& ritual = programmes_->ritual()) {
        const RitualSample s = ritual->sample();
        const int count = int(ritual->definition.steps.size());
        p.title = s.step.name;
        p.artist = QStringLiteral("Selvo · ") + ritual->definition.name;
        // The index counts from 0, so index 0 of 4 steps reads as step 1 of 4.
        p.album =
            QStringLiteral("Шаг %1 из %2").arg(s.index + 1).arg(count) + dot + rawValue(scene_);
        // The step index is part of the identifier, so each step of a ritual counts as different
        // content.
        p.contentID = QStringLiteral("selvo:ritual:") + uuidText(ritual->definition.id) +
                      QLatin1Char(':') + QString::number(s.index);
        // Duration and elapsed time cover the whole ritual; the single steps appear as chapters.
        p.duration = ritual->definition.totalDuration();
        p.elapsed = ritual->elapsed;
        p.chapterIndex = s.index;
        p.chapterCount = count;
        p.canChangeTheme = false;
        return p;
    }
    if (const auto& journey = programmes_->journey()) {
        p.title = title(journey->program) + dot + QString::fromUtf8(journeySound(journey->program));
        p.artist = QStringLiteral("Selvo · Практика внимания");
        p.album = journey->phaseWord() + dot + atmosphere;
        p.contentID = QStringLiteral("selvo:journey:") + rawValue(journey->program);
        p.duration = journey->duration;
        p.elapsed = journey->elapsed;
        p.canChangeTheme = false;
        return p;
    }

    const QString themeName = title(p.theme);
    const QString modeName = modeData(modes_->selectedMode()).title;
    // Tested before the mode, so a running pomodoro names itself even when a mode is configured.
    // Work and break have separate identifiers.
    if (pomodoro_) {
        p.title =
            breakTime_ ? QStringLiteral("Мягкая пауза") : QStringLiteral("Время сосредоточиться");
        p.artist = QStringLiteral("Selvo · Помодоро");
        p.contentID = QStringLiteral("selvo:pomodoro:") +
                      (breakTime_ ? QStringLiteral("break") : QStringLiteral("work"));
    } else if (modes_->modeConfigured()) {
        p.title = modeName;
        p.artist = QStringLiteral("Selvo · ") + modeName;
        p.contentID = QStringLiteral("selvo:mode:") + rawValue(modes_->selectedMode());
    } else {
        p.title = themeName;
        p.artist = QStringLiteral("Selvo · ") + rawValue(scene_);
        p.contentID = QStringLiteral("selvo:theme:") + QString::number(rawValue(p.theme));
    }
    // Without a timer the duration and elapsed time keep their defaults.
    if (!remaining_) {
        p.album = QStringLiteral("Живая музыка · ") + atmosphere;
    } else {
        // Pomodoro has fixed lengths, 25 minutes of work and 5 of break; any other timer uses the
        // minutes it was set to.
        const int n = pomodoro_ ? (breakTime_ ? 5 : 25) : timerMinutes_;
        const double duration = double(n) * 60.0;
        p.album = QString::number(n) + QStringLiteral(" мин · ") + themeName;
        p.duration = duration;
        // With 25 minutes the duration is 1500 seconds, so 1200 remaining gives 300 elapsed. More
        // time left than the duration gives 0. The upper bound is kept at 0 or above because
        // std::clamp must not get bounds in the wrong order.
        p.elapsed = std::clamp(duration - *remaining_, 0.0, std::max(duration, 0.0));
    }
    p.canChangeTheme = canChangeNowPlayingTheme();
    return p;
}

// Programmes and pomodoro lock the theme. Outside them a configured mode can be stepped even under
// a timer, while a plain theme can be stepped only without one.
bool Session::canChangeNowPlayingTheme() const {
    if (programmeRunning() || pomodoro_) return false;
    return modes_->modeConfigured() || !remaining_;
}

void Session::changeNowPlayingTheme(int step) {
    if (modes_->modeConfigured()) {
        // With a mode configured, next and previous walk the eight modes in a ring and leave the
        // theme choice to the mode.
        const int i = modeIndex(modes_->selectedMode());
        modes_->setMode(allSoundModes[std::size_t(wrapped(i, step, 8))]);
        return;
    }
    if (!canChangeNowPlayingTheme()) return;
    // The raw value of the theme serves as its position in allMusicThemes, so the two must keep
    // the same order. A mix with an unknown theme steps from keys.
    const int t = rawValue(musicThemeOrKeys(effectiveMix().theme));
    modes_->setMusicTheme(allMusicThemes[std::size_t(wrapped(t, step, 7))]);
}

QString Session::phaseName() const {
    const int hour = localWholeHour();
    // Each bound belongs to the later phase: 6 is already morning, 12 day and 18 evening.
    if (hour < 6) return QStringLiteral("Ночь");
    if (hour < 12) return QStringLiteral("Утро");
    if (hour < 18) return QStringLiteral("День");
    return QStringLiteral("Вечер");
}

QString Session::clockTime() const {
    return wallClock_->shortTime();
}

QString Session::clock(double seconds) {
    // Ceiling first, then the clamp: NaN and negatives read 0, huge values stop at a bound that
    // still prints as digits.
    constexpr std::int64_t maxSeconds = 999999999;
    const std::int64_t s =
        std::isnan(seconds) ? 0 : saturatingTrunc(std::ceil(seconds), 0, maxSeconds, 0);
    return QString::asprintf("%02lld:%02lld", static_cast<long long>(s / 60),
                             static_cast<long long>(s % 60));
}

} // namespace selvo
