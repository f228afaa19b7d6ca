/*
 * Feeds the journeys page from the programmes controller and the session and passes its buttons
 * back to them, keeping no run state of its own. The cards are built once in the constructor;
 * everything about a run is read from the controller at each call and is empty or 0 while none
 * runs. Signals from both objects are relayed as minutesChanged and runChanged, and these make QML
 * read the getters again.
 */
#include "ui/programmes/JourneyControlsModel.h"

#include "session/ProgrammesController.h"
#include "session/Session.h"

#include <QVariantMap>

namespace selvo {

// The order of this list is a contract: minutesIndex gives places in it and chooseMinutes takes
// them, so place 2 means 45 minutes in both directions.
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

JourneyControlsModel::JourneyControlsModel(ProgrammesController& programmes, Session& session,
                                           QObject* parent)
    : QObject(parent), programmes_(programmes), session_(session) {
    // The cards follow allSoundJourneys, the same array start() indexes, so a card's place can be
    // handed back unchanged.
    for (const SoundJourney journey : allSoundJourneys)
        journeys_.append(QVariantMap{{QStringLiteral("title"), selvo::title(journey)},
                                     {QStringLiteral("styleLine"), styleLine(journey)},
                                     {QStringLiteral("description"), description(journey)},
                                     {QStringLiteral("hint"), cueText(journey)}});
    connect(&programmes_, &ProgrammesController::journeyMinutesChanged, this,
            &JourneyControlsModel::minutesChanged);
    connect(&programmes_, &ProgrammesController::programmeChanged, this,
            &JourneyControlsModel::runChanged);
    // The pause title depends on playback, not on the run, so runChanged must follow this signal
    // too.
    connect(&session_, &Session::playingChanged, this, &JourneyControlsModel::runChanged);
}

QStringList JourneyControlsModel::minuteTitles() const {
    QStringList out;
    for (const int m : minuteOptions())
        out << minutesTitle(m);
    return out;
}

int JourneyControlsModel::minutesIndex() const {
    return static_cast<int>(minuteOptions().indexOf(programmes_.journeyMinutes()));
}

QString JourneyControlsModel::startTitle() const {
    return QStringLiteral("Начать · %1").arg(minutesTitle(programmes_.journeyMinutes()));
}

bool JourneyControlsModel::running() const {
    return programmes_.journeyRunning();
}

QString JourneyControlsModel::title() const {
    const auto& run = programmes_.journey();
    // The qualified name is needed: inside the class, plain title means this getter, which hides
    // the free function.
    return run ? selvo::title(run->program) : QString();
}

QString JourneyControlsModel::remainingText() const {
    const auto& run = programmes_.journey();
    return run ? remainingTextFor(*run) : QString();
}

double JourneyControlsModel::progress() const {
    const auto& run = programmes_.journey();
    return run ? run->progress() : 0.0;
}

QString JourneyControlsModel::cue() const {
    const auto& run = programmes_.journey();
    return run ? run->cue() : QString();
}

QString JourneyControlsModel::pauseTitle() const {
    return pauseTitleFor(session_.playing());
}

void JourneyControlsModel::start(int index) {
    // The bounds are checked on the signed number; once cast to size_t, -1 would turn into a huge
    // index.
    if (index < 0 || index >= static_cast<int>(allSoundJourneys.size())) return;
    programmes_.startJourney(allSoundJourneys[static_cast<std::size_t>(index)]);
}

void JourneyControlsModel::togglePlay() {
    session_.togglePlay();
}

void JourneyControlsModel::end() {
    programmes_.endJourney(true);
}

void JourneyControlsModel::chooseMinutes(int index) {
    if (index < 0 || index >= minuteOptions().size()) return;
    // Nothing is updated here. The picker and the start title follow when the controller's
    // journeyMinutesChanged comes back through minutesChanged.
    programmes_.setJourneyMinutes(minuteOptions().at(index));
}

} // namespace selvo
