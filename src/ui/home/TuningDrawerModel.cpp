#include "ui/home/TuningDrawerModel.h"

#include "model/ModeCatalogue.h"
#include "model/MusicPalette.h"
#include "model/MusicTheme.h"
#include "model/MusicalStyle.h"
#include "session/ModesController.h"
#include "session/ProgrammesController.h"
#include "session/Session.h"

#include <QVariantMap>

namespace selvo {

namespace {

double& field(ModeTuning& tuning, TuningDrawerModel::Field f) {
    switch (f) {
    case TuningDrawerModel::Melody:
        return tuning.melody;
    case TuningDrawerModel::Rhythm:
        return tuning.rhythm;
    case TuningDrawerModel::Warmth:
        return tuning.warmth;
    case TuningDrawerModel::Nature:
        return tuning.nature;
    }
    return tuning.melody;
}

bool inverted(TuningDrawerModel::Field f) {
    return f == TuningDrawerModel::Warmth;
}

} // namespace

std::vector<TuningDrawerModel::Slider> TuningDrawerModel::slidersFor(const ModeData& mode) {
    std::vector<Slider> out{{Melody, QStringLiteral("Мелодия"), QStringLiteral("Редко"),
                             QStringLiteral("Выразительно"), false}};
    if (mode.drumsMax > 0.0 || mode.pulseMax > 0.0)
        out.push_back({Rhythm,
                       mode.duration > 0.0 ? QStringLiteral("Пульсация") : QStringLiteral("Ритм"),
                       QStringLiteral("Selvo"), QStringLiteral("Заметнее"), false});
    out.push_back(
        {Warmth, QStringLiteral("Тембр"), QStringLiteral("Мягче"), QStringLiteral("Яснее"), true});
    out.push_back({Nature, QStringLiteral("Звуки природы"), QStringLiteral("Нет"),
                   QStringLiteral("Больше"), false});
    return out;
}

double TuningDrawerModel::shownValue(const ModeTuning& tuning, Field f) {
    ModeTuning copy = tuning;
    const double stored = field(copy, f);
    return inverted(f) ? 1.0 - stored : stored;
}

ModeTuning TuningDrawerModel::moved(ModeTuning tuning, Field f, double shown) {
    field(tuning, f) = inverted(f) ? 1.0 - shown : shown;
    return tuning;
}

int TuningDrawerModel::paletteChip(std::int64_t seed) {
    return MusicPalette::band(seed);
}

QString TuningDrawerModel::hintFor(const Slider& slider) {
    return slider.low + QStringLiteral(" — ") + slider.high;
}

TuningDrawerModel::TuningDrawerModel(Session& session, QObject* parent)
    : QObject(parent), session_(session) {
    ModesController& modes = session_.modes();
    connect(&session_, &Session::mixChanged, this, &TuningDrawerModel::changed);
    for (const auto signal :
         {&ModesController::modeChanged, &ModesController::musicalIntentChanged})
        connect(&modes, signal, this, &TuningDrawerModel::changed);
    connect(&session_.programmes(), &ProgrammesController::programmeChanged, this,
            &TuningDrawerModel::changed);
    connect(&modes, &ModesController::modeChanged, this, &TuningDrawerModel::refreshSliders);
    refreshSliders();
}

void TuningDrawerModel::refreshSliders() {
    const int mode = session_.modes().selectedModeIndex();
    if (mode == slidersMode_) return;
    slidersMode_ = mode;
    QVariantList sliders;
    for (const Slider& s : slidersFor(modeData(session_.modes().selectedMode())))
        sliders.append(QVariantMap{{QStringLiteral("field"), int(s.field)},
                                   {QStringLiteral("title"), s.title},
                                   {QStringLiteral("low"), s.low},
                                   {QStringLiteral("high"), s.high},
                                   {QStringLiteral("hint"), hintFor(s)}});
    // Modes often share their sliders; the drawer rebuilds its rows only for other ones.
    if (sliders == sliders_) return;
    sliders_ = std::move(sliders);
    emit slidersChanged();
}

QString TuningDrawerModel::title() const {
    return session_.modes().modeTitle();
}

QStringList TuningDrawerModel::paletteNames() const {
    const int theme = rawValue(musicThemeOrKeys(session_.effectiveMix().theme));
    const auto& names = MusicPalette::names()[static_cast<std::size_t>(theme)];
    return QStringList(names.begin(), names.end());
}

int TuningDrawerModel::selectedPalette() const {
    return paletteChip(session_.mix().seed);
}

bool TuningDrawerModel::locked() const {
    return session_.programmes().programmeRunning();
}

bool TuningDrawerModel::modeConfigured() const {
    return session_.modes().modeConfigured();
}

QVariantList TuningDrawerModel::values() const {
    const ModeTuning& tuning = session_.modes().modeTuning();
    QVariantList out;
    for (const Field f : {Melody, Rhythm, Warmth, Nature})
        out.append(shownValue(tuning, f));
    return out;
}

bool TuningDrawerModel::headphones() const {
    return session_.modes().modeHeadphones();
}

QStringList TuningDrawerModel::styleTitles() const {
    QStringList out;
    for (const MusicalStyle& style : MusicalStyle::all())
        out.append(style.title);
    return out;
}

int TuningDrawerModel::style() const {
    return session_.modes().musicalIntent().style;
}

double TuningDrawerModel::mood() const {
    return session_.modes().musicalIntent().mood;
}

QString TuningDrawerModel::styleDetail() const {
    const auto style = MusicalStyle::withId(session_.modes().musicalIntent().style);
    return style ? style->detail : QString();
}

void TuningDrawerModel::setTuningValue(int f, double shown) {
    if (f < Melody || f > Nature) return;
    session_.modes().setModeTuning(moved(session_.modes().modeTuning(), Field(f), shown));
}

void TuningDrawerModel::setHeadphones(bool on) {
    session_.modes().setModeHeadphones(on);
}

void TuningDrawerModel::selectPalette(int index) {
    session_.modes().selectMusicPalette(index);
}

void TuningDrawerModel::chooseStyle(int id) {
    MusicalIntent intent = session_.modes().musicalIntent();
    intent.style = id;
    session_.modes().setMusicalIntent(intent);
}

void TuningDrawerModel::setMood(double mood) {
    MusicalIntent intent = session_.modes().musicalIntent();
    intent.mood = mood;
    session_.modes().setMusicalIntent(intent);
}

void TuningDrawerModel::resetTuning() {
    session_.modes().resetModeTuning();
}

void TuningDrawerModel::newComposition() {
    session_.modes().newModeComposition();
}

void TuningDrawerModel::publish() {
    notifier_.update(this, &TuningDrawerModel::titleChanged, &TuningDrawerModel::title);
    notifier_.update(this, &TuningDrawerModel::paletteNamesChanged,
                     &TuningDrawerModel::paletteNames);
    notifier_.update(this, &TuningDrawerModel::selectedPaletteChanged,
                     &TuningDrawerModel::selectedPalette);
    notifier_.update(this, &TuningDrawerModel::lockedChanged, &TuningDrawerModel::locked);
    notifier_.update(this, &TuningDrawerModel::modeConfiguredChanged,
                     &TuningDrawerModel::modeConfigured);
    notifier_.update(this, &TuningDrawerModel::valuesChanged, &TuningDrawerModel::values);
    notifier_.update(this, &TuningDrawerModel::headphonesChanged, &TuningDrawerModel::headphones);
    notifier_.update(this, &TuningDrawerModel::styleChanged, &TuningDrawerModel::style);
    notifier_.update(this, &TuningDrawerModel::moodChanged, &TuningDrawerModel::mood);
    notifier_.update(this, &TuningDrawerModel::styleDetailChanged, &TuningDrawerModel::styleDetail);
}

} // namespace selvo
