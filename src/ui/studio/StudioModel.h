#pragma once
// The studio's frame: the sidebar (scenes, rituals, sleep calendar, biorhythm block), the top
// bar (day line and the status of a ritual, a journey or the work/break cycle), the orb height
// the player area leaves, and the tab bar of the control column.
#include "ui/shell/PropertyNotifier.h"
#include "ui/shell/ViewState.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace selvo {

class Session;
struct RitualRun;
struct JourneyRun;

class StudioModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    // [{ name, symbol, colour }] in scene order.
    Q_PROPERTY(QVariantList scenes READ scenes CONSTANT)
    Q_PROPERTY(int selectedScene READ selectedScene NOTIFY selectedSceneChanged)
    Q_PROPERTY(QString biorhythmPhase READ biorhythmPhase NOTIFY biorhythmPhaseChanged)
    Q_PROPERTY(QString biorhythmNote READ biorhythmNote NOTIFY biorhythmNoteChanged)
    // The local clock hour the biorhythm chart marks.
    Q_PROPERTY(double rhythmHour READ rhythmHour NOTIFY rhythmHourChanged)
    Q_PROPERTY(bool cycles READ cycles NOTIFY cyclesChanged)
    Q_PROPERTY(QString dayLine READ dayLine NOTIFY dayLineChanged)
    // Empty while nothing of the kind runs.
    Q_PROPERTY(QString ritualStatus READ ritualStatus NOTIFY ritualStatusChanged)
    Q_PROPERTY(QString journeyStatus READ journeyStatus NOTIFY journeyStatusChanged)
    Q_PROPERTY(QString cycleLabel READ cycleLabel NOTIFY cycleLabelChanged)
    Q_PROPERTY(QStringList tabs READ tabs CONSTANT)
    // The underlined tab; -1 when the section names none of them.
    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY sectionChanged)
    // The tab whose content shows: the section's, or "Моё" for any other section.
    Q_PROPERTY(QString shownTab READ shownTab NOTIFY sectionChanged)

  public:
    // "Музыка", "Слои", "Ритмы", "Данные", "Моё".
    static const QStringList& tabTitles();
    static int tabIndex(const QString& section);
    static QString tabContent(const QString& section);
    // The orb's height for a player area H points high: H − 522, held to 84 to 260.
    static double orbHeight(double available);
    // The narrowest player beside the control column, and the shortest row of the two, that
    // still shows them well; below either they stack in one scrolling column.
    static constexpr double playerMinimumWidth = 330;
    static constexpr double mainRowMinimumHeight = 300;
    // Whether the player and the control column stack, given the width the player would have
    // beside the column and the height of the row they would share.
    static bool stacked(double playerWidth, double rowHeight);
    // "<ritual> · <step> · mm:ss" of the time left.
    static QString ritualStatusFor(const RitualRun& run);
    // "<journey> · <phase> · mm:ss" of the time left.
    static QString journeyStatusFor(const JourneyRun& run);
    // "ПЕРЕРЫВ", "ФОКУС-СЕССИЯ", or empty outside the work/break cycle.
    static QString cycleLabelFor(bool pomodoro, bool breakTime);
    static QString biorhythmNoteFor(bool adaptive);

    StudioModel(Session& session, ViewState& viewState, QObject* parent = nullptr);

    QVariantList scenes() const { return scenes_; }
    int selectedScene() const;
    QString biorhythmPhase() const;
    QString biorhythmNote() const;
    double rhythmHour() const;
    bool cycles() const;
    QString dayLine() const;
    QString ritualStatus() const;
    QString journeyStatus() const;
    QString cycleLabel() const;
    QStringList tabs() const { return tabTitles(); }
    int selectedTab() const { return tabIndex(viewState_.section()); }
    QString shownTab() const { return tabContent(viewState_.section()); }

    Q_INVOKABLE double orbHeightFor(double available) const { return orbHeight(available); }
    Q_INVOKABLE bool stackedFor(double playerWidth, double rowHeight) const {
        return stacked(playerWidth, rowHeight);
    }
    // A scene row; selecting the selected scene applies it again. Numbers outside the four
    // scenes are ignored.
    Q_INVOKABLE void selectScene(int index);
    // "Ритуалы" and the ritual status.
    Q_INVOKABLE void openRituals();
    Q_INVOKABLE void openSleepCalendar();
    // The biorhythm block: the rhythm tab on its biorhythm page.
    Q_INVOKABLE void showBiorhythm();
    // The journey status: the rhythm tab on its journeys page.
    Q_INVOKABLE void showJourneys();
    // A tab of the tab bar; the rhythm tab always opens on its presets.
    Q_INVOKABLE void chooseTab(const QString& title);

  signals:
    // Something the properties are computed from moved; each signal below then fires if its
    // value differs.
    void changed();
    void selectedSceneChanged();
    void biorhythmPhaseChanged();
    void biorhythmNoteChanged();
    void rhythmHourChanged();
    void cyclesChanged();
    void dayLineChanged();
    void ritualStatusChanged();
    void journeyStatusChanged();
    void cycleLabelChanged();
    void sectionChanged();

  private:
    Session& session_;
    ViewState& viewState_;
    QVariantList scenes_;

    // Fires the signal of each property whose value moved; runs on every `changed`.
    void publish();
    PropertyNotifier notifier_{this, &StudioModel::changed, &StudioModel::publish};
};

} // namespace selvo
