#include "ui/programmes/JourneyControlsModel.h"

#include "session/Session.h"

#include <QVariantMap>

namespace selvo {

const QList<int>& JourneyControlsModel::minuteOptions() {
    static const QList<int> options{20, 30, 45, 60};
    return options;
}

QString JourneyControlsModel::minutesTitle(int minutes) {
    return QStringLiteral("%1 мин").arg(minutes);
}

QString JourneyControlsModel::remainingTextFor(const JourneyRun& run) {
    return Session::clock(run.remaining());
}

QString JourneyControlsModel::pauseTitleFor(bool playing) {
    return playing ? QStringLiteral("Пауза") : QStringLiteral("Продолжить");
}

JourneyControlsModel::JourneyControlsModel(Session& session, QObject* parent)
    : QObject(parent), session_(session) {
    for (const SoundJourney journey : allSoundJourneys)
        journeys_.append(QVariantMap{{QStringLiteral("title"), selvo::title(journey)},
                                     {QStringLiteral("styleLine"), styleLine(journey)},
                                     {QStringLiteral("description"), description(journey)},
                                     {QStringLiteral("hint"), cueText(journey)}});
    connect(&session_, &Session::journeyMinutesChanged, this,
            &JourneyControlsModel::minutesChanged);
    connect(&session_, &Session::programmeChanged, this, &JourneyControlsModel::runChanged);
    connect(&session_, &Session::playingChanged, this, &JourneyControlsModel::runChanged);
}

QStringList JourneyControlsModel::minuteTitles() const {
    QStringList out;
    for (const int m : minuteOptions())
        out << minutesTitle(m);
    return out;
}

int JourneyControlsModel::minutesIndex() const {
    return static_cast<int>(minuteOptions().indexOf(session_.journeyMinutes()));
}

QString JourneyControlsModel::startTitle() const {
    return QStringLiteral("Начать · %1").arg(minutesTitle(session_.journeyMinutes()));
}

bool JourneyControlsModel::running() const {
    return session_.journeyRunning();
}

QString JourneyControlsModel::title() const {
    const auto& run = session_.journey();
    return run ? selvo::title(run->program) : QString();
}

QString JourneyControlsModel::remainingText() const {
    const auto& run = session_.journey();
    return run ? remainingTextFor(*run) : QString();
}

double JourneyControlsModel::progress() const {
    const auto& run = session_.journey();
    return run ? run->progress() : 0.0;
}

QString JourneyControlsModel::cue() const {
    const auto& run = session_.journey();
    return run ? run->cue() : QString();
}

QString JourneyControlsModel::pauseTitle() const {
    return pauseTitleFor(session_.playing());
}

void JourneyControlsModel::start(int index) {
    if (index < 0 || index >= static_cast<int>(allSoundJourneys.size())) return;
    session_.startJourney(allSoundJourneys[static_cast<std::size_t>(index)]);
}

void JourneyControlsModel::togglePlay() {
    session_.togglePlay();
}

void JourneyControlsModel::end() {
    session_.endJourney(true);
}

void JourneyControlsModel::chooseMinutes(int index) {
    if (index < 0 || index >= minuteOptions().size()) return;
    session_.setJourneyMinutes(minuteOptions().at(index));
}

} // namespace selvo
