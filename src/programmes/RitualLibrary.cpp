// The built-in rituals, assembled from five step templates.
#include "programmes/RitualDefinition.h"

namespace selvo {

namespace {

// What differs between the built-in steps; the values makeStep() writes as literals are common to
// all five. It holds plain numbers and a character pointer so that the templates can be constexpr.
// The rows below are positional, and nearly all fields are doubles, so reordering fields here
// would still compile but shift the values.
struct StepTemplate {
    const char* name;
    int minutes;
    RitualIntent intent;
    // levels 0 to 1, tempo in beats per minute, theme number
    double noise, rain, ocean, pad, melody, bass, tempo, theme;
    double character, balance;
};

// Every built-in mix is a legacy mix, so its musical complexities follow the step's character.
RitualStep makeStep(const StepTemplate& t) {
    Mix m;
    m.noise = t.noise;
    m.rain = t.rain;
    m.ocean = t.ocean;
    m.pad = t.pad;
    // Zero in each built-in step, as are pulse and drums; carrier, beat and bpm still get fixed
    // values, so the step does not depend on the defaults of Mix.
    m.binaural = 0.0;
    m.pulse = 0.0;
    m.carrier = 180.0;
    m.beat = 10.0;
    m.bpm = 70.0;
    m.brightness = 0.25;
    m.melody = t.melody;
    m.bass = t.bass;
    m.drums = 0.0;
    m.tempo = t.tempo;
    m.theme = t.theme;
    m.rhythmMode = 0.0;
    m.noiseShape = LayerShape{0.0, 0.75};
    // Drums get the common shape although their level is 0. Noise and pulse are set apart because
    // their shapes start with 0.0.
    for (SoundLayer layer : {SoundLayer::rain, SoundLayer::ocean, SoundLayer::pad,
                             SoundLayer::melody, SoundLayer::bass, SoundLayer::drums})
        m.storedShape(layer) = LayerShape{0.5, 0.5};
    m.pulseShape = LayerShape{0.0, 0.5};
    m.scale = 0;
    m.tonic = -1;
    m.seed = 1;
    // Version 0 marks a legacy mix, which RitualRun::sample() settles with the step's character
    // before blending.
    m.shapeVersion = 0;

    RitualStep s;
    s.id = QUuid::createUuid();
    s.name = QString::fromUtf8(t.name);
    s.minutes = t.minutes;
    s.intent = t.intent;
    s.mix = m;
    s.character = t.character;
    s.balance = t.balance;
    return s;
}

// Works on its own copy, so the step passed in keeps its id.
RitualStep withNewId(RitualStep s) {
    s.id = QUuid::createUuid();
    return s;
}

// clang-format off
//                            name                    min  intent               noise rain  ocean pad   melody bass  tempo theme character balance
constexpr StepTemplate work   {"Погрузиться в работу", 40, RitualIntent::focus, 0.38, 0.08, 0,    0.3,  0.45,  0.22, 64,   0,    0.55,     0.7};
constexpr StepTemplate pause  {"Сделать паузу",         5, RitualIntent::relax, 0.12, 0.18, 0.45, 0.5,  0.2,   0.12, 48,   2,    0.2,      0.55};
constexpr StepTemplate evening{"Оставить день позади", 15, RitualIntent::flow,  0.15, 0.2,  0,    0.35, 0.4,   0.15, 58,   0,    0.3,      0.75};
constexpr StepTemplate ending {"Тихое завершение",     30, RitualIntent::sleep, 0.35, 0.2,  0,    0.45, 0.12,  0.08, 40,   4,    0.08,     0.6};
constexpr StepTemplate reading{"Читать без спешки",    35, RitualIntent::focus, 0.25, 0.18, 0,    0.35, 0.25,  0.1,  64,   3,    0.25,     0.65};
// clang-format on

} // namespace

// library() picks these by position, so their order must match the order of the rituals there.
// They have to stay the same between runs, or isLibraryId() would no longer recognise a built-in
// ritual saved earlier.
std::array<QUuid, 3> RitualDefinition::libraryIds() {
    return {QUuid::fromString(QStringLiteral("5E074137-FE21-4E47-AF15-7C62388CBBE1")),
            QUuid::fromString(QStringLiteral("5E074137-FE21-4E47-AF15-7C62388CBBE2")),
            QUuid::fromString(QStringLiteral("5E074137-FE21-4E47-AF15-7C62388CBBE3"))};
}

std::vector<RitualDefinition> RitualDefinition::library() {
    const RitualStep workStep = makeStep(work);
    const RitualStep pauseStep = makeStep(pause);
    const RitualStep eveningStep = makeStep(evening);
    const RitualStep endingStep = makeStep(ending);
    const RitualStep readingStep = makeStep(reading);

    // Same sound and 40 minutes as the work step under another name, which brings the first ritual
    // to 40 + 5 + 40 + 5 = 90 minutes.
    RitualStep secondChapter = withNewId(workStep);
    secondChapter.name = QStringLiteral("Вторая глава");

    const std::array<QUuid, 3> ids = libraryIds();
    // The first ritual plays the pause twice, so each use gets a new id; otherwise two of its
    // steps would share one. The other two rituals use each step once and take the originals, so
    // within one call their pauses carry the same id: step ids are unique inside a ritual, not
    // across the list.
    return {
        RitualDefinition{
            ids[0],
            QStringLiteral("Глубокая работа"),
            {withNewId(workStep), withNewId(pauseStep), secondChapter, withNewId(pauseStep)}},
        RitualDefinition{
            ids[1], QStringLiteral("Мягкий вечер"), {eveningStep, pauseStep, endingStep}},
        RitualDefinition{ids[2], QStringLiteral("Время читать"), {readingStep, pauseStep}},
    };
}

} // namespace selvo
