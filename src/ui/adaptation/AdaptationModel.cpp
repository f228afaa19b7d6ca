/*
 * Serves the view three groups of values, for the schedule, the heart sensor and the weather, each
 * read afresh from the session or one of its clients. The constructor ties the source signals to
 * the refresh of the group they affect. A refresh takes a snapshot of what the getters return now,
 * compares it with the last one and emits the group's signal only if they differ. Setters pass the
 * new value on and emit nothing themselves, so the view learns of a change once the source has
 * signalled it.
 */
#include "ui/adaptation/AdaptationModel.h"

#include "adaptation/Weather.h"
#include "model/Numbers.h"
#include "session/ProgrammesController.h"
#include "session/Session.h"

#include <limits>

namespace selvo {

QString AdaptationModel::phaseTextFor(const QString& phase) {
    return phase + QStringLiteral(". Время пробуждения и сна настраивается во вкладке «Ритмы».");
}

// The fraction is dropped, not rounded: 71.9 reads "71".
QString AdaptationModel::bpmTextFor(double bpm) {
    return QString::number(saturatingTrunc(bpm, std::numeric_limits<std::int64_t>::min(),
                                           std::numeric_limits<std::int64_t>::max(), 0));
}

QString AdaptationModel::bpmSourceFor(bool followingSensor) {
    return followingSensor ? QStringLiteral("ДАТЧИК") : QStringLiteral("ВРУЧНУЮ");
}

QString AdaptationModel::searchTitleFor(bool searching) {
    return searching ? QStringLiteral("Остановить поиск") : QStringLiteral("Найти датчик");
}

// Outer spaces go before the strict parse, which does not repair bad input. A bare name without a
// scheme can still parse as a valid relative path, so the host and the scheme are tested as well
// as validity.
QUrl AdaptationModel::validAttributionURL(const QString& text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url;
}

AdaptationModel::AdaptationModel(Session& session, const QString& attributionAddress,
                                 QObject* parent)
    : QObject(parent), session_(session), attributionUrl_(validAttributionURL(attributionAddress)) {
    // `sessionChanged` is in this list and in the next, so one such signal refreshes both the
    // schedule and the heart group.
    for (const auto signal :
         {&Session::adaptiveChanged, &Session::rhythmChanged, &Session::sessionChanged})
        connect(&session_, signal, this, &AdaptationModel::refreshSchedule);
    // The heart group listens to the session as well as to the sensor client because the pulse
    // rate and its source label are read from the session.
    for (const auto signal : {&Session::heartSyncChanged, &Session::sessionChanged,
                              &Session::mixChanged, &Session::effectiveMusicTempoChanged})
        connect(&session_, signal, this, &AdaptationModel::refreshHeart);
    connect(&session_.programmes(), &ProgrammesController::programmeChanged, this,
            &AdaptationModel::refreshHeart);
    connect(&session_.heart(), &HeartRate::stateChanged, this, &AdaptationModel::refreshHeart);
    connect(&session_, &Session::weatherSyncChanged, this, &AdaptationModel::refreshWeather);
    connect(&session_.weather(), &Weather::stateChanged, this, &AdaptationModel::refreshWeather);
    // The snapshots start empty, and an empty optional equals no value, so each of these calls
    // fills its snapshot. Without them the first source signal would be announced even if nothing
    // shown had changed.
    refreshSchedule();
    refreshHeart();
    refreshWeather();
}

bool AdaptationModel::adaptive() const {
    return session_.adaptive();
}

// A write of the value already held stops here and does not reach the session.
void AdaptationModel::setAdaptive(bool adaptive) {
    if (adaptive != session_.adaptive()) session_.setAdaptive(adaptive);
}

QString AdaptationModel::phaseText() const {
    return phaseTextFor(session_.rhythm().phase(session_.rhythmHour()));
}

bool AdaptationModel::heartSync() const {
    return session_.heartSync();
}

void AdaptationModel::setHeartSync(bool heartSync) {
    if (heartSync != session_.heartSync()) session_.setHeartSync(heartSync);
}

QString AdaptationModel::bpmText() const {
    return bpmTextFor(session_.actualBPM());
}

QString AdaptationModel::bpmSource() const {
    return bpmSourceFor(session_.heartFollowActive());
}

QString AdaptationModel::heartStatus() const {
    return session_.heart().status();
}

QString AdaptationModel::deviceName() const {
    return session_.heart().deviceName();
}

bool AdaptationModel::searching() const {
    return session_.heart().searching();
}

bool AdaptationModel::weatherSync() const {
    return session_.weatherSync();
}

// The session holds the new value before the fetch starts. Writing true a second time returns
// early and fetches nothing; a repeated fetch goes through `fetchWeather`.
void AdaptationModel::setWeatherSync(bool weatherSync) {
    const bool was = session_.weatherSync();
    if (weatherSync == was) return;
    session_.setWeatherSync(weatherSync);
    if (weatherSync) session_.weather().fetch();
}

QString AdaptationModel::city() const {
    return session_.weather().city();
}

// Hands the text on without comparing it, and starts no fetch from here.
void AdaptationModel::setCity(const QString& city) {
    session_.weather().setCity(city);
}

QString AdaptationModel::weatherStatus() const {
    return session_.weather().status();
}

bool AdaptationModel::weatherLoading() const {
    return session_.weather().loading();
}

// Decides by the client's state at the moment of the call, not by the snapshot in `heart_`.
// Stopping a search uses the same client call as dropping a sensor.
void AdaptationModel::toggleSearch() {
    if (session_.heart().searching())
        session_.heart().disconnectSensor();
    else
        session_.heart().scan();
}

void AdaptationModel::disconnectSensor() {
    session_.heart().disconnectSensor();
}

void AdaptationModel::connectDevice(const QString& deviceId) {
    session_.heart().connectTo(deviceId);
}

void AdaptationModel::fetchWeather() {
    session_.weather().fetch();
}

void AdaptationModel::refreshSchedule() {
    const Schedule now{adaptive(), phaseText()};
    if (now == schedule_) return;
    // Stored before the signal, so a slot that leads back into this method finds equal values and
    // the chain ends.
    schedule_ = now;
    emit scheduleChanged();
}

void AdaptationModel::refreshHeart() {
    // Runs before the early return below because the list announces its own rows: a newly found
    // sensor can leave all the values of the snapshot as they were.
    devices_.update(session_.heart().devices());
    // The search title is left out because it follows from `searching` alone.
    const Heart now{heartSync(), bpmText(), bpmSource(), heartStatus(), deviceName(), searching()};
    if (now == heart_) return;
    heart_ = now;
    emit heartChanged();
}

void AdaptationModel::refreshWeather() {
    // Loading is part of the snapshot, so a change in it is announced even when the status text
    // stays the same.
    const Outside now{weatherSync(), city(), weatherStatus(), weatherLoading()};
    if (now == weather_) return;
    weather_ = now;
    emit weatherChanged();
}

} // namespace selvo
