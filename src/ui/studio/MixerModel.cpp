/*
 * Backs the mixer's sliders, read-outs and layer cards with the session's mix. Getters read
 * shownMix(), which is the effective mix while a ritual runs and the listener's own mix otherwise.
 * Setters refuse while a ritual runs, bring the value into range and write one field back through
 * writeMixField(). Changes in the session and its programmes arrive through the connections of the
 * constructor, and publish() pairs each changing property with its signal.
 */
#include "ui/studio/MixerModel.h"

#include "model/MusicTheme.h"
#include "model/Numbers.h"
#include "session/ProgrammesController.h"
#include "session/Session.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace selvo {

namespace {

// The order here is the order of the cards. The constructor indexes this array by the size of
// ambient_, so the two must stay the same length.
constexpr std::array<SoundLayer, 3> ambientLayers{SoundLayer::noise, SoundLayer::rain,
                                                  SoundLayer::ocean};

// These are more than labels: valueTextFor() compares its unit with the BPM text to choose the
// number of decimals.
const QString hertz = QStringLiteral("Гц");
const QString beatsPerMinute = QStringLiteral("BPM");

} // namespace

// The bounds are the whole 64-bit range, so the text is not held to 0 to 100: a level of 1.5 reads
// as 150.
QString MixerModel::levelTextFor(double level) {
    constexpr auto lo = std::numeric_limits<std::int64_t>::min();
    constexpr auto hi = std::numeric_limits<std::int64_t>::max();
    return QString::number(saturatingTrunc(level * 100.0, lo, hi, 0));
}

QString MixerModel::valueTextFor(double value, const QString& unit) {
    const double shown = std::isfinite(value) ? value : 0.0;
    // printf's rounding, as the read-out's format has it.
    const QString number = unit == beatsPerMinute ? QString::asprintf("%.0f", shown)
                                                  : QString::asprintf("%.1f", shown);
    return number + QLatin1Char(' ') + unit;
}

QString MixerModel::heartNoteFor(bool heartLeads) {
    return heartLeads ? QStringLiteral("Bluetooth-датчик ведёт пульсацию и мягко меняет темп "
                                       "музыки.")
                      : QStringLiteral("Для синхронизации с датчиком открой «Данные».");
}

MixerModel::MixerModel(Session& session, QObject* parent) : QObject(parent), session_(session) {
    // The cards are children of this model and are deleted with it.
    for (std::size_t i = 0; i < ambient_.size(); ++i)
        ambient_[i] = new LayerCardModel(session_, ambientLayers[i], this);
    pulseCard_ = new LayerCardModel(session_, SoundLayer::pulse, this);
    // The heart note follows the sensor's readings, which the session announces as a change of
    // the session as a whole.
    for (const auto signal :
         {&Session::mixChanged, &Session::heartSyncChanged, &Session::sessionChanged})
        connect(&session_, signal, this, &MixerModel::changed);
    // Both locked() and shownMix() depend on whether a ritual runs, so its start and end can
    // change every value here without the listener's mix changing.
    connect(&session_.programmes(), &ProgrammesController::programmeChanged, this,
            &MixerModel::changed);
}

QVariantList MixerModel::ambientCards() const {
    QVariantList out;
    for (LayerCardModel* card : ambient_)
        out << QVariant::fromValue(card);
    return out;
}

// A layer that is not among the ambient ones gets the pulse card, whatever it is.
LayerCardModel& MixerModel::card(SoundLayer layer) {
    for (LayerCardModel* card : ambient_)
        if (card->layer() == layer) return *card;
    return *pulseCard_;
}

Mix MixerModel::shownMix() const {
    return session_.programmes().ritualRunning() ? session_.effectiveMix() : session_.mix();
}

bool MixerModel::locked() const {
    return session_.programmes().ritualRunning();
}

double MixerModel::binaural() const {
    return shownMix().binaural;
}

double MixerModel::beat() const {
    return shownMix().beat;
}

QString MixerModel::beatText() const {
    return valueTextFor(beat(), hertz);
}

double MixerModel::carrier() const {
    return shownMix().carrier;
}

QString MixerModel::carrierText() const {
    return valueTextFor(carrier(), hertz);
}

QStringList MixerModel::beatPresetTitles() const {
    QStringList out;
    for (const double preset : beatPresets)
        out << QString::number(static_cast<int>(preset)) + QLatin1Char(' ') + hertz;
    return out;
}

double MixerModel::bpm() const {
    return shownMix().bpm;
}

QString MixerModel::bpmText() const {
    return valueTextFor(bpm(), beatsPerMinute);
}

QString MixerModel::heartNote() const {
    return heartNoteFor(session_.heartFollowActive());
}

// Starts from the listener's own mix, never from shownMix(), so values of a ritual are not stored
// as the listener's. The lock and the range are the caller's to check.
void MixerModel::writeMixField(double Mix::*field, double value) {
    Mix m = session_.mix();
    m.*field = value;
    session_.setMix(m);
}

void MixerModel::setBinaural(double level) {
    if (locked()) return;
    writeMixField(&Mix::binaural, clamp01Or(level, 0.0));
}

// The finite check has to come before the clamp: NaN compares false with both limits, so
// std::clamp would let it through into the mix. Infinity is dropped too instead of moving the
// slider to its end. The carrier and tempo setters do the same.
void MixerModel::setBeat(double beat) {
    if (locked() || !std::isfinite(beat)) return;
    writeMixField(&Mix::beat, std::clamp(beat, beatMinimum, beatMaximum));
}

void MixerModel::setCarrier(double carrier) {
    if (locked() || !std::isfinite(carrier)) return;
    writeMixField(&Mix::carrier, std::clamp(carrier, carrierMinimum, carrierMaximum));
}

void MixerModel::setBpm(double bpm) {
    if (locked() || !std::isfinite(bpm)) return;
    writeMixField(&Mix::bpm, std::clamp(bpm, bpmMinimum, bpmMaximum));
}

// The index is that of beatPresetTitles(), built from the same array. A tone already audible keeps
// its level: at 0.3 only the beat changes, while at exactly 0 the level rises to presetLevel.
void MixerModel::chooseBeatPreset(int index) {
    if (locked() || index < 0 || index >= static_cast<int>(beatPresets.size())) return;
    writeMixField(&Mix::beat, beatPresets[static_cast<std::size_t>(index)]);
    // Two writes, as two choices: the beat, then the level of a tone that was silent.
    if (session_.mix().binaural == 0.0) writeMixField(&Mix::binaural, presetLevel);
}

void MixerModel::resetMix() {
    if (locked()) return;
    // The theme is read from the effective mix before setMix replaces anything, then applied to
    // the scene's own mix. The reset thus discards the slider changes but keeps the music theme.
    const MusicTheme theme = musicThemeOrKeys(session_.effectiveMix().theme);
    session_.setMix(apply(theme, sceneMix(session_.scene())));
    session_.flushLayerEdits();
}

// Each number is listed apart from its text, since they have separate signals. A new property that
// can change needs its own line here.
void MixerModel::publish() {
    notifier_.update(this, &MixerModel::lockedChanged, &MixerModel::locked);
    notifier_.update(this, &MixerModel::binauralChanged, &MixerModel::binaural);
    notifier_.update(this, &MixerModel::binauralTextChanged, &MixerModel::binauralText);
    notifier_.update(this, &MixerModel::beatChanged, &MixerModel::beat);
    notifier_.update(this, &MixerModel::beatTextChanged, &MixerModel::beatText);
    notifier_.update(this, &MixerModel::carrierChanged, &MixerModel::carrier);
    notifier_.update(this, &MixerModel::carrierTextChanged, &MixerModel::carrierText);
    notifier_.update(this, &MixerModel::bpmChanged, &MixerModel::bpm);
    notifier_.update(this, &MixerModel::bpmTextChanged, &MixerModel::bpmText);
    notifier_.update(this, &MixerModel::heartNoteChanged, &MixerModel::heartNote);
}

} // namespace selvo
