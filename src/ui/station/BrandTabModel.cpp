/*
 * Puts the stored station settings in front of the tab's controls without keeping a copy: getters
 * read them from station_, and setters hand a change of one field to writeStationField(). The
 * station's change signals are passed on as this model's own, which makes the controls read again.
 * The only state held here is voices_, which stays empty until refreshVoices() runs.
 */
#include "ui/station/BrandTabModel.h"

#include "model/Numbers.h"
#include "session/StationController.h"
#include "station/StationVoice.h"
#include "ui/station/StationSettingsField.h"

namespace selvo {

QString BrandTabModel::intervalLabel(std::int64_t intervalBars) {
    // Four beats to a bar: 32 bars are 128 beats, and 128 / 75 is about 1.71, shown as "1.7".
    // asprintf() writes a point whatever the locale.
    const double minutes = double(intervalBars) * 4.0 / moderateTempo;
    return QString::asprintf("%.1f", minutes) + QStringLiteral(" мин при умеренном темпе");
}

BrandTabModel::BrandTabModel(StationController& station, QObject* parent)
    : QObject(parent), station_(station) {
    connect(&station_, &StationController::stationSettingsChanged, this,
            &BrandTabModel::settingsChanged);
    // The index depends on the stored voice identifier as well as on voices_, so it is announced
    // on settings changes here and on list changes in refreshVoices().
    connect(&station_, &StationController::stationSettingsChanged, this,
            &BrandTabModel::voiceIndexChanged);
    connect(&station_, &StationController::stationStatusChanged, this,
            &BrandTabModel::statusChanged);
}

QString BrandTabModel::brand() const {
    return station_.stationSettings().brand;
}

QString BrandTabModel::offer() const {
    return station_.stationSettings().offer;
}

QString BrandTabModel::customScript() const {
    return station_.stationSettings().customScript;
}

bool BrandTabModel::enabled() const {
    return station_.stationSettings().enabled;
}

bool BrandTabModel::voiceEnabled() const {
    return station_.stationSettings().voiceEnabled;
}

double BrandTabModel::voiceVolume() const {
    return station_.stationSettings().voiceVolume;
}

double BrandTabModel::interval() const {
    return double(station_.stationSettings().intervalBars);
}

QString BrandTabModel::intervalLine() const {
    return QStringLiteral("Интервал · примерно ") +
           intervalLabel(station_.stationSettings().intervalBars);
}

QStringList BrandTabModel::voiceNames() const {
    QStringList names{systemVoiceName()};
    for (const SpeechVoice& v : voices_)
        names << v.name + QStringLiteral(" · ") + v.language;
    return names;
}

// Row 0 is the system voice, so voices_[i] sits at row i + 1: a match at i = 1 gives 2. An
// identifier without a match shows row 0 but stays stored until a voice is picked.
int BrandTabModel::voiceIndex() const {
    const QString& id = station_.stationSettings().voiceIdentifier;
    if (id.isEmpty()) return 0;
    for (qsizetype i = 0; i < voices_.size(); ++i)
        if (sameText(voices_[i].identifier, id)) return int(i) + 1;
    return 0;
}

QString BrandTabModel::status() const {
    return station_.stationStatus();
}

void BrandTabModel::setBrand(const QString& text) {
    writeStationField(station_, [&](StationSettings& s) { s.brand = text; });
}

void BrandTabModel::setOffer(const QString& text) {
    writeStationField(station_, [&](StationSettings& s) { s.offer = text; });
}

void BrandTabModel::setCustomScript(const QString& text) {
    writeStationField(station_, [&](StationSettings& s) { s.customScript = text; });
}

void BrandTabModel::setEnabled(bool on) {
    writeStationField(station_, [on](StationSettings& s) { s.enabled = on; });
}

void BrandTabModel::setVoiceEnabled(bool on) {
    writeStationField(station_, [on](StationSettings& s) { s.voiceEnabled = on; });
}

void BrandTabModel::setVoiceVolume(double volume) {
    writeStationField(station_, [volume](StationSettings& s) { s.voiceVolume = volume; });
}

void BrandTabModel::setInterval(double bars) {
    // Whole bars, halves away from zero; the cleaning keeps them within 8 to 128.
    const std::int64_t whole =
        saturatingRound(bars, StationSettings::minIntervalBars, StationSettings::maxIntervalBars,
                        station_.stationSettings().intervalBars);
    writeStationField(station_, [whole](StationSettings& s) { s.intervalBars = whole; });
}

void BrandTabModel::setVoiceIndex(int index) {
    // The upper bound is size() itself because of the extra first row: with three voices, rows 0
    // to 3 are valid.
    if (index < 0 || index > voices_.size()) return;
    const QString id = index == 0 ? QString() : voices_[index - 1].identifier;
    writeStationField(station_, [&id](StationSettings& s) { s.voiceIdentifier = id; });
}

void BrandTabModel::refreshVoices() {
    QList<SpeechVoice> voices = station_.stationVoice().voices();
    if (voices == voices_) return;
    voices_ = std::move(voices);
    // The new list is in place before either signal. The names go first, so a view can have its
    // rows before it reads the index, which may have moved although the stored identifier did not.
    emit voicesChanged();
    emit voiceIndexChanged();
}

void BrandTabModel::preview() {
    station_.previewStation();
}

void BrandTabModel::stopVoice() {
    station_.stopStationVoice();
}

} // namespace selvo
