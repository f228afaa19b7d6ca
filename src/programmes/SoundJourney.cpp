/*
 * Keeps the five journeys as rows of one constant table and answers from a journey's row: its
 * texts, its starting mix and the course of its binaural beat. The enumerator's value is the row
 * index, so the table and the enumeration must list the journeys in the same order. beat() depends
 * only on its arguments, so it can be asked for any moment in any order. The opening and closing
 * cues stand outside the table because all journeys share them.
 */
#include "programmes/SoundJourney.h"

#include "model/Numbers.h"
#include "model/RawValue.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace selvo {

namespace {

// Holds what differs between journeys; the levels and tempo common to all five are literals in
// journeyMix(). Rows are filled by position, so two swapped numbers would compile and quietly
// change the sound.
struct JourneyData {
    const char* raw;
    double holdBeat; // Hz
    double pad;      // level
    double melody;   // level
    double carrier;  // Hz
    double theme;    // music theme number
    const char* title;
    const char* styleLine;
    const char* description;
    const char* cue;
};

// Another journey needs a row here at its enumerator's position, an entry in allSoundJourneys and
// a larger size for both arrays. With too few rows the array still compiles, and the rest is
// filled with zeros and null texts.
constexpr std::array<JourneyData, 5> journeys{{
    {"stillness", 6.0, 0.3, 0.12, 180.0, 4.0, "Тихая опора", "Приглушённые клавиши",
     "Приглушённая музыка с редкими нотами. Можно устроиться удобнее и замечать ощущения тела.",
     "Замечай опору тела. По очереди отпускай напряжение и возвращай внимание к звуку."},
    {"horizon", 5.0, 0.3, 0.12, 170.0, 2.0, "Горизонт", "Пространственные созвучия",
     "Пространственные созвучия и медленные переходы. Оставь место окружающим звукам и "
     "собственным мыслям.",
     "Отметь пространство вокруг себя. Позволь вниманию стать широким, не цепляясь за "
     "отдельный образ."},
    {"timeless", 4.0, 0.3, 0.12, 140.0, 4.0, "Без спешки", "Неспешный эмбиент",
     "Неспешная сцена без выраженного бита. Музыка меняется постепенно, не требуя следить за "
     "временем.",
     "На время оставь планы и счёт минут. Просто замечай появление и исчезновение ощущений."},
    {"kindness", 7.0, 0.3, 0.25, 200.0, 0.0, "Тёплый свет", "Камерная мелодия",
     "Камерная мелодия и мягкая гармония для спокойной паузы и приятных воспоминаний.",
     "Вспомни простую ситуацию, за которую благодарен. Замечай возникающее чувство без усилия."},
    {"imagery", 4.5, 0.45, 0.12, 160.0, 2.0, "Внутренний пейзаж", "Воздушная сцена",
     "Воздушная музыкальная сцена для воображения. Представь свой пейзаж или просто слушай.",
     "Если появляются образы, наблюдай их как воображение. Можно представить спокойный пейзаж "
     "и исследовать его детали."},
}};

// The index is not checked, so `journey` must be one of the five enumerators.
const JourneyData& data(SoundJourney journey) {
    return journeys[static_cast<std::size_t>(journey)];
}

} // namespace

QString rawValue(SoundJourney journey) {
    // Latin-1 is enough for these plain ASCII names; the Russian texts further down need fromUtf8.
    return QString::fromLatin1(data(journey).raw);
}

std::optional<SoundJourney> soundJourneyFromRawValue(const QString& raw) {
    return fromRawValue(allSoundJourneys, raw);
}

double holdBeat(SoundJourney journey) {
    return data(journey).holdBeat;
}

double beat(SoundJourney journey, double at, double duration) {
    // Written as a negated comparison so that a NaN duration is caught together with zero and
    // negative ones, before the division.
    if (!(duration > 0.0)) return neutralJourneyBeat;
    double p = at / duration;
    if (std::isnan(p) || p < 0.0) return neutralJourneyBeat;
    const double hold = holdBeat(journey);
    // In a 600 s stillness journey 60 s gives p = 0.1, halfway up the ramp: 10 + (6 − 10) × 0.5 =
    // 8 Hz.
    if (p < 0.2) return neutralJourneyBeat + (hold - neutralJourneyBeat) * smoothstep(p / 0.2);
    if (p <= 0.85) return hold;
    // A time past the end stays at the neutral beat.
    if (p >= 1.0) return neutralJourneyBeat;
    // The ramp starts from `hold` at p = 0.85, so it joins the held part without a jump. In the
    // same 600 s journey 555 s gives p = 0.925 and again 8 Hz.
    return hold + (neutralJourneyBeat - hold) * smoothstep((p - 0.85) / 0.15);
}

Mix journeyMix(SoundJourney journey) {
    const JourneyData& d = data(journey);
    Mix m;
    m.noise = 0.25;
    m.rain = 0.0;
    m.ocean = 0.12;
    m.pad = d.pad;
    m.binaural = 0.28;
    m.pulse = 0.0;
    m.carrier = d.carrier;
    // beat() gives 10 Hz at time 0, so this field matches the curve only in its held middle part.
    m.beat = d.holdBeat;
    m.bpm = 60.0;
    m.brightness = 0.12;
    m.melody = d.melody;
    m.bass = 0.08;
    m.drums = 0.0;
    m.tempo = 40.0;
    m.theme = d.theme;
    m.rhythmMode = 0.0;
    m.noiseShape = LayerShape{0.0, 0.75};
    m.rainShape = LayerShape{0.5, 0.5};
    m.oceanShape = LayerShape{0.5, 0.5};
    m.padShape = LayerShape{0.5, 0.5};
    m.melodyShape = LayerShape{0.5, 0.5};
    m.bassShape = LayerShape{0.5, 0.5};
    m.drumsShape = LayerShape{0.5, 0.5};
    m.pulseShape = LayerShape{0.0, 0.5};
    m.scale = 0;
    m.tonic = -1;
    m.seed = 1;
    m.shapeVersion = 0;
    return m;
}

QString title(SoundJourney journey) {
    return QString::fromUtf8(data(journey).title);
}
QString styleLine(SoundJourney journey) {
    return QString::fromUtf8(data(journey).styleLine);
}
QString description(SoundJourney journey) {
    return QString::fromUtf8(data(journey).description);
}
QString cueText(SoundJourney journey) {
    return QString::fromUtf8(data(journey).cue);
}

// The points at which the cues change, 20 % and 85 %, are also the bounds of the ramps in beat();
// moving one without the other would separate text and sound.
QString openingCue() {
    return QStringLiteral("Устройся удобно. Пусть дыхание остаётся естественным; постепенно "
                          "обрати внимание на ощущения тела.");
}

QString closingCue() {
    return QStringLiteral("Заметь опору тела и звуки комнаты. Пошевели пальцами и спокойно "
                          "верни внимание к окружающему.");
}

} // namespace selvo
