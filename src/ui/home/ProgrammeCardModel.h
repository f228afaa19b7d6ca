#pragma once
// The home screen's card of a running programme: a ritual (its time left, the current step and
// the step's progress) or, when no ritual runs, a journey (its time left, its phase and its
// progress), with the button that ends it and pauses.
#include "ui/shell/PropertyNotifier.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace selvo {

class ProgrammesController;
struct RitualRun;
struct JourneyRun;

class ProgrammeCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    // False while no programme runs: then the card takes no room.
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(bool ritual READ ritual NOTIFY ritualChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY remainingTextChanged)
    // The current step's name, or the journey's phase word.
    Q_PROPERTY(QString detail READ detail NOTIFY detailChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(double progressTotal READ progressTotal NOTIFY progressTotalChanged)
    Q_PROPERTY(QString progressLabel READ progressLabel NOTIFY progressLabelChanged)
    Q_PROPERTY(QString endTitle READ endTitle NOTIFY endTitleChanged)

  public:
    struct Card {
        QString title;
        QString remainingText;
        QString detail;
        double progress = 0.0;
        double progressTotal = 0.0;

        friend bool operator==(const Card&, const Card&) = default;
    };
    // The step's time out of the step's length, both in seconds.
    static Card ritualCard(const RitualRun& run);
    // The elapsed time, held to 0 to the duration, out of the duration.
    static Card journeyCard(const JourneyRun& run);

    explicit ProgrammeCardModel(ProgrammesController& programmes, QObject* parent = nullptr);

    bool shown() const;
    bool ritual() const;
    QString title() const { return card().title; }
    QString remainingText() const { return card().remainingText; }
    QString detail() const { return card().detail; }
    double progress() const { return card().progress; }
    double progressTotal() const { return card().progressTotal; }
    QString progressLabel() const;
    QString endTitle() const;

    // Ends the ritual (or else the journey), restores the sound from before it and pauses.
    Q_INVOKABLE void end();

  signals:
    // Something the properties are computed from moved; each signal below then fires if its
    // value differs.
    void changed();
    void shownChanged();
    void ritualChanged();
    void titleChanged();
    void remainingTextChanged();
    void detailChanged();
    void progressChanged();
    void progressTotalChanged();
    void progressLabelChanged();
    void endTitleChanged();

  private:
    Card card() const;

    ProgrammesController& programmes_;

    // Fires the signal of each property whose value moved; runs on every `changed`.
    void publish();
    PropertyNotifier notifier_{this, &ProgrammeCardModel::changed, &ProgrammeCardModel::publish};
};

} // namespace selvo
