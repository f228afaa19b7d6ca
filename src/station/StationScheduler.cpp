/*
 * Turns a stream of music steps into announcements. poll is either idle, arming or armed: the
 * first permitted poll arms and waits a full interval, later ones look for a phrase start that is
 * due. Due announcements and previews draw on one shared index, and announcement turns that index
 * and the settings into text without touching the schedule.
 */
#include "station/StationScheduler.h"

#include "station/CommercialCatalog.h"

#include <algorithm>
#include <limits>

namespace selvo {

namespace {

constexpr std::int64_t maxStep = std::numeric_limits<std::int64_t>::max();

// a + b for non-negative values, the largest value instead of an overflow.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    return a > maxStep - b ? maxStep : a + b;
}

QString brandPrefix(const QString& brand) {
    QString b = brand;
    // A brand such as «Луна!» becomes «Луна. », so its own end mark is not doubled; an empty brand
    // adds nothing.
    while (!b.isEmpty() && (b.endsWith(QLatin1Char('.')) || b.endsWith(QLatin1Char('!')) ||
                            b.endsWith(QLatin1Char('?'))))
        b.chop(1);
    return b.isEmpty() ? QString() : b + QStringLiteral(". ");
}

} // namespace

void StationScheduler::reset() {
    previous.reset();
    lastBoundary = 0;
    nextDue = 0;
    active = false;
    configuration.reset();
}

std::optional<StationAnnouncement> StationScheduler::poll(std::int64_t step, bool playing,
                                                          const StationSettings& settings) {
    step = std::max<std::int64_t>(step, 0);
    // Normalising keeps both flags, so the idle check (every tick, even paused) skips it.
    if (!playing || !settings.enabled || !settings.voiceEnabled) {
        // A pause drops the countdown: the next permitted poll arms again and waits a full
        // interval.
        active = false;
        previous = step;
        return std::nullopt;
    }

    const StationSettings s = settings.normalized();
    const std::int64_t interval = stepsPerBar * s.intervalBars;

    const std::int64_t phrase = step / stepsPerPhrase;
    if (active && configuration == s && previous && step >= *previous) {
        previous = step;
        if (phrase == lastBoundary) return std::nullopt;
        // Marked before the tests below, so a phrase seen too late, or starting before nextDue, is
        // not tried again.
        lastBoundary = phrase;
        const std::int64_t boundary = phrase * stepsPerPhrase;
        // With 32 bars (256 steps) armed at step 10, nextDue is 266: the start at 256 is too
        // early, the one at 288 speaks if polled at 288 or 289. Counting on from 288 gives 544,
        // itself a phrase start; counting from 289 would slip to 576.
        if (step - boundary > 1 || boundary < nextDue) return std::nullopt;
        nextDue = saturatingAdd(boundary, interval);
        return announcement(s, index++, false, boundary);
    }

    // Not armed, settings changed, or the count went back (a new theme): wait a full interval.
    active = true;
    configuration = s;
    previous = step;
    lastBoundary = phrase;
    nextDue = saturatingAdd(step, interval);
    return std::nullopt;
}

StationAnnouncement StationScheduler::preview(const StationSettings& settings) {
    const StationSettings s = settings.normalized();
    // Moves 3 or 4 up to 5 and leaves 5 alone, since offers sit at the indices with remainder 2.
    if (!s.offer.isEmpty() && s.customScript.isEmpty() && s.messages.isEmpty())
        index = (index / 3) * 3 + 2;
    return announcement(s, index++, true, 0);
}

StationAnnouncement StationScheduler::announcement(const StationSettings& settings,
                                                   std::uint64_t index, bool preview,
                                                   std::int64_t boundaryStep) {
    return announcement(settings, index, preview, boundaryStep, CommercialCatalog::data());
}

StationAnnouncement StationScheduler::announcement(const StationSettings& settings,
                                                   std::uint64_t index, bool preview,
                                                   std::int64_t boundaryStep,
                                                   const CommercialData& catalogue) {
    const StationSettings s = settings.normalized();
    const QString prefix = brandPrefix(s.brand);

    QStringList single;
    const QStringList* list = nullptr;
    std::uint64_t listIndex = index;
    if (!s.messages.isEmpty()) {
        list = &s.messages;
    } else if (!s.customScript.isEmpty()) {
        single.append(s.customScript);
        list = &single;
    } else if (!s.offer.isEmpty() && index % 3 == 2) {
        list = &catalogue.templates(QStringLiteral("offer"));
        // Offers come at 2, 5, 8, so the quotients 0, 1, 2 walk the templates one by one; with
        // three templates the index itself would pick the same one each time.
        listIndex = index / 3;
    } else {
        list = &catalogue.templates(rawValue(s.venue));
    }

    StationAnnouncement a;
    a.index = index;
    a.preview = preview;
    a.boundaryStep = boundaryStep;
    if (list->isEmpty()) // the catalogue decoder makes sure this cannot happen
        return a;

    const std::uint64_t h = hash(s.brand + QLatin1Char('|') + rawValue(s.venue));
    const auto n = static_cast<std::uint64_t>(list->size());
    // Each term is reduced first so that the sum cannot wrap near the top of 64 bits: h 10, index
    // 7 and 4 templates give (2 + 3) % 4 = 1.
    const auto chosen = static_cast<qsizetype>((h % n + listIndex % n) % n);
    a.text = list->at(chosen);
    a.text.replace(QStringLiteral("{brand}"), prefix);
    a.text.replace(QStringLiteral("{offer}"), s.offer);
    return a;
}

std::uint32_t StationScheduler::hash(const QString& text) {
    std::uint32_t state = 0x811C9DC5u;
    for (char32_t c : text.toUcs4()) {
        state ^= static_cast<std::uint32_t>(c);
        state *= 16777619u;
    }
    return state;
}

} // namespace selvo
