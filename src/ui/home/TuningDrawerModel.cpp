/*
 * Connects the tuning drawer's controls to the modes controller and the session's mix. Most
 * properties are read live: mix, mode, intent and programme signals are relayed as changed, and
 * publish then compares each property. The slider rows are the exception, being cached and rebuilt
 * by refreshSliders when the mode becomes a different one. Edits read the current tuning or
 * intent, replace one part and hand the whole back to the controller. Slider positions pass
 * through shownValue on the way out and moved on the way in, which must stay inverses of each
 * other.
 */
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

// The one mapping from a field number to its member, returned by reference so that shownValue can
// read through it and moved can write through it.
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
    // Reached only by a value outside the four fields, which is treated as Melody.
    return tuning.melody;
}

// Warmth runs backwards on screen: a stored 0.3 is shown as 0.7, so moving the slider towards its
// high end lowers the stored number.
bool inverted(TuningDrawerModel::Field f) {
    return f == TuningDrawerModel::Warmth;
}

} // namespace

std::vector<TuningDrawerModel::Slider> TuningDrawerModel::slidersFor(const ModeData& mode) {
    std::vector<Slider> out{{Melody, QStringLiteral("Мелодия"), QStringLiteral("Редко"),
                             QStringLiteral("Выразительно"), false}};
    // A mode whose drum and pulse maxima are both 0 gets three rows instead of four. Row position
    // therefore does not identify a field, and each row carries its field number. The duration
    // affects only the title of this row.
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
    // field needs a tuning it may modify, so the const argument is copied first.
    ModeTuning copy = tuning;
    const double stored = field(copy, f);
    return inverted(f) ? 1.0 - stored : stored;
}

// Works on its own copy, so the caller's tuning stays as it was. Undoes shownValue: a Warmth
// slider put at 0.7 stores 0.3 again. The value is not limited to a range here.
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
    : QObject(parent), session_(session), modes_(session.modes()) {
    connect(&session_, &Session::mixChanged, this, &TuningDrawerModel::changed);
    for (const auto signal :
         {&ModesController::modeChanged, &ModesController::musicalIntentChanged})
        connect(&modes_, signal, this, &TuningDrawerModel::changed);
    connect(&session_.programmes(), &ProgrammesController::programmeChanged, this,
            &TuningDrawerModel::changed);
    // The rows depend on the mode alone, so they have this connection of their own instead of
    // being compared on each changed.
    connect(&modes_, &ModesController::modeChanged, this, &TuningDrawerModel::refreshSliders);
    // Fills the rows for the mode already selected, without waiting for a first modeChanged.
    refreshSliders();
}

void TuningDrawerModel::refreshSliders() {
    const int mode = modes_.selectedModeIndex();
    // modeChanged may arrive with the same mode still selected; the rows are then left alone.
    if (mode == slidersMode_) return;
    // Recorded before the lists are compared, so a mode with identical rows is also remembered and
    // its next signal ends at the check above.
    slidersMode_ = mode;
    QVariantList sliders;
    for (const Slider& s : slidersFor(modeData(modes_.selectedMode())))
        sliders.append(QVariantMap{{QStringLiteral("field"), int(s.field)},
                                   {QStringLiteral("title"), s.title},
                                   {QStringLiteral("low"), s.low},
                                   {QStringLiteral("high"), s.high},
                                   {QStringLiteral("hint"), hintFor(s)}});
    // Modes often share their sliders; the drawer rebuilds its rows only for other ones.
    if (sliders == sliders_) return;
    // Stored before the signal goes out, so a listener that reads the rows in response gets the
    // new ones.
    sliders_ = std::move(sliders);
    emit slidersChanged();
}

QString TuningDrawerModel::title() const {
    return modes_.modeTitle();
}

QStringList TuningDrawerModel::paletteNames() const {
    // The names follow the theme of the effective mix, while selectedPalette takes its chip from
    // the seed of the session's own mix.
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
    return modes_.modeConfigured();
}

QVariantList TuningDrawerModel::values() const {
    const ModeTuning& tuning = modes_.modeTuning();
    QVariantList out;
    // Gives four values in this fixed order even when the mode has no Rhythm row, so a value must
    // be looked up by field and not by row position.
    for (const Field f : {Melody, Rhythm, Warmth, Nature})
        out.append(shownValue(tuning, f));
    return out;
}

bool TuningDrawerModel::headphones() const {
    return modes_.modeHeadphones();
}

QStringList TuningDrawerModel::styleTitles() const {
    QStringList out;
    for (const MusicalStyle& style : MusicalStyle::all())
        out.append(style.title);
    return out;
}

int TuningDrawerModel::style() const {
    return modes_.musicalIntent().style;
}

double TuningDrawerModel::mood() const {
    return modes_.musicalIntent().mood;
}

QString TuningDrawerModel::styleDetail() const {
    const auto style = MusicalStyle::withId(modes_.musicalIntent().style);
    // A style id without a matching style gives an empty text.
    return style ? style->detail : QString();
}

void TuningDrawerModel::setTuningValue(int f, double shown) {
    // The number comes in as a plain int, so it is checked before the cast to Field. The check
    // relies on Melody being the lowest field, Nature the highest, and no gaps between them.
    if (f < Melody || f > Nature) return;
    // Only one field is replaced; the other three go back with the values they had.
    modes_.setModeTuning(moved(modes_.modeTuning(), Field(f), shown));
}

void TuningDrawerModel::setHeadphones(bool on) {
    modes_.setModeHeadphones(on);
}

void TuningDrawerModel::selectPalette(int index) {
    modes_.selectMusicPalette(index);
}

void TuningDrawerModel::chooseStyle(int id) {
    // The controller takes the intent as a whole, so starting from the current one keeps the mood
    // when the style changes. setMood keeps the style in the same way.
    MusicalIntent intent = modes_.musicalIntent();
    intent.style = id;
    modes_.setMusicalIntent(intent);
}

void TuningDrawerModel::setMood(double mood) {
    MusicalIntent intent = modes_.musicalIntent();
    intent.mood = mood;
    modes_.setMusicalIntent(intent);
}

void TuningDrawerModel::resetTuning() {
    modes_.resetModeTuning();
}

void TuningDrawerModel::newComposition() {
    modes_.newModeComposition();
}

// slidersChanged has no line here because refreshSliders compares the rows and emits it itself.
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
