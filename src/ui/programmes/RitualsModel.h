#pragma once
// The rituals sheet: the library (built-in rituals and the user's saved ones), the working
// copy being edited, the buttons that add the current sound, save and start, and while a
// ritual runs its panel with pause or resume, the next step and an end.
//
// Every opening of the sheet starts afresh with the first built-in ritual: unsaved edits of an
// earlier opening are gone. Saving and starting leave the sheet open; neither is possible
// while the working copy is not a valid ritual.
#include "ui/programmes/RitualEditorState.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace selvo {

class ProgrammesController;
class Session;
struct RitualRun;

class RitualsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(selvo::RitualEditorState* editor READ editor CONSTANT)
    // [{ id, name, detail }] of the built-in rituals, in library order.
    Q_PROPERTY(QVariantList builtIns READ builtIns CONSTANT)
    // [{ id, name, detail }] of the saved rituals, in the order they were first saved.
    Q_PROPERTY(QVariantList customs READ customs NOTIFY customsChanged)
    // The step editor's choices: the four intents and the seven themes, in their order.
    Q_PROPERTY(QStringList intentTitles READ intentTitles CONSTANT)
    Q_PROPERTY(QStringList themeTitles READ themeTitles CONSTANT)
    Q_PROPERTY(QString summary READ summary NOTIFY editorChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY editorChanged)
    // Why the copy can be neither saved nor started; empty while it is valid.
    Q_PROPERTY(QString problem READ problem NOTIFY editorChanged)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY editorChanged)
    Q_PROPERTY(bool running READ running NOTIFY runChanged)
    Q_PROPERTY(QString runName READ runName NOTIFY runChanged)
    Q_PROPERTY(QString runRemaining READ runRemaining NOTIFY runChanged)
    Q_PROPERTY(QString runStep READ runStep NOTIFY runChanged)
    Q_PROPERTY(double runProgress READ runProgress NOTIFY runChanged)
    Q_PROPERTY(QString pauseTitle READ pauseTitle NOTIFY runChanged)

  public:
    // Whole minutes of `seconds` (truncated, negative as 0): "59 мин", "1 ч 30 мин", as the
    // sleep diary writes its durations.
    static QString durationLabel(double seconds);
    // "<duration> · <n> этапа" of a library entry.
    static QString libraryDetail(const RitualDefinition& definition);
    // "<n> этапа · <duration> · переходы по 12 секунд".
    static QString summaryFor(const RitualDefinition& definition);
    // What keeps a ritual from being saved or started, in the words of its controls; empty for
    // a valid one.
    static QString problemFor(const RitualDefinition& definition);
    // "Этап <i> из <n> · <step>" of the step playing now.
    static QString runStepFor(const RitualRun& run);
    // The share of the ritual played, 0 to 1.
    static double runProgressFor(const RitualRun& run);
    // The sound playing now as a new twenty-minute step "Мой этап" under the current scene.
    static RitualStep currentStep(const Session& session);

    RitualsModel(ProgrammesController& programmes, Session& session, QObject* parent = nullptr);

    RitualEditorState* editor() { return &editor_; }
    QVariantList builtIns() const { return builtIns_; }
    QVariantList customs() const;
    QStringList intentTitles() const;
    QStringList themeTitles() const;
    QString summary() const { return summaryFor(editor_.definition()); }
    bool valid() const { return editor_.definition().valid(); }
    QString problem() const { return problemFor(editor_.definition()); }
    bool canAdd() const { return editor_.canAdd(); }
    bool running() const;
    QString runName() const;
    QString runRemaining() const;
    QString runStep() const;
    double runProgress() const;
    QString pauseTitle() const;

    // A library entry, by its place in its list: the working copy becomes that ritual.
    Q_INVOKABLE void loadBuiltIn(int index);
    Q_INVOKABLE void loadCustom(int index);
    // "Новый": "Мой ритуал" with the current sound as its one step, under a fresh id.
    Q_INVOKABLE void newRitual();
    // "Добавить текущий микс".
    Q_INVOKABLE void addCurrent();
    // "Сохранить мой ритуал": the working copy takes the id it was saved under.
    Q_INVOKABLE void save();
    // "Начать ритуал": replaces whatever programme runs.
    Q_INVOKABLE void start();
    // The run panel's buttons and the space bar: pause or resume as playback stands.
    Q_INVOKABLE void togglePlay();
    Q_INVOKABLE void skipStep();
    Q_INVOKABLE void endRitual();

  signals:
    void customsChanged();
    void editorChanged();
    void runChanged();

  private:
    ProgrammesController& programmes_;
    Session& session_;
    RitualEditorState editor_;
    QVariantList builtIns_;
};

} // namespace selvo
