#pragma once
// The working copy of the ritual open in the rituals sheet: its id, its name and its steps,
// one row per step in playing order. Nothing here is stored; saving hands the copy to the
// session. Each step row is edited through the operations below, which write only that step.
//
// Rows keep their step: moving a step moves its row, so a card that holds the keyboard keeps
// it. The copy keeps 1 to 12 steps through its own operations: the last step is not removed
// and a thirteenth is not added.
#include "programmes/RitualDefinition.h"

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace selvo {

class RitualEditorState : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the rituals sheet")
    Q_PROPERTY(QString id READ idText NOTIFY idChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

  public:
    enum Role {
        StepIdRole = Qt::UserRole + 1,
        NameRole,
        NumberRole, // "01" … "12"
        IntentRole, // the intent's place among the four
        ThemeRole,  // the theme number as the picker shows it; -1 names none
        MinutesRole,
        MinutesTextRole, // "20 мин"
        CharacterRole,
        BalanceRole,
        MovementTextRole,  // "Движение · Живо"
        MovementValueRole, // "Живо, 80 процентов"
        BalanceTextRole,   // "Шум ↔ музыка · 99%"
        CanRemoveRole,
    };

    static QString numberText(int number);
    // The theme number truncated toward zero, or -1 when that names no theme.
    static int themeIndex(double theme);
    static QString movementText(const Mix& mix);
    static QString movementValue(const Mix& mix, double character);
    static QString balanceText(double balance);

    explicit RitualEditorState(QObject* parent = nullptr);

    // The first built-in ritual, as every opening of the sheet starts.
    void reset();
    // The definition's id, name and steps, in that order.
    void load(const RitualDefinition& definition);
    // The edited ritual as the buttons judge it and the session takes it.
    RitualDefinition definition() const;

    const QUuid& id() const { return id_; }
    QString idText() const;
    void setId(const QUuid& id);
    const QString& name() const { return name_; }
    // Names are kept as typed, on one line (breaks and tabs become spaces).
    void setName(const QString& typed);
    int count() const { return static_cast<int>(steps_.size()); }
    const std::vector<RitualStep>& steps() const { return steps_; }
    bool canAdd() const { return steps_.size() < RitualDefinition::maxSteps; }
    bool canRemove() const { return steps_.size() > RitualDefinition::minSteps; }

    // Appends a step unless the copy holds twelve.
    void append(const RitualStep& step);

    Q_INVOKABLE void setStepName(int row, const QString& name);
    Q_INVOKABLE void setStepIntent(int row, int intent);
    // Applies theme t's musical preset to the step's mix; a number outside 0 to 6 changes
    // nothing.
    Q_INVOKABLE void setStepTheme(int row, int theme);
    // Held to 1 to 180.
    Q_INVOKABLE void setStepMinutes(int row, int minutes);
    // The step's character, and the complexity of pad, melody, bass and drums, each keeping its
    // warmth.
    Q_INVOKABLE void setStepMovement(int row, double movement);
    Q_INVOKABLE void setStepBalance(int row, double balance);
    Q_INVOKABLE void removeStep(int row);
    // Swaps with the step before or after; the first step up and the last step down do nothing.
    Q_INVOKABLE void moveStepUp(int row);
    Q_INVOKABLE void moveStepDown(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  signals:
    void idChanged();
    void nameChanged();
    void countChanged();
    // Any change of the working copy: the summary and the buttons follow it.
    void edited();

  private:
    bool hasRow(int row) const { return row >= 0 && row < count(); }
    // Applies `change` to the step of `row` and reports the row as changed.
    template <typename Change> void editStep(int row, Change change);
    void swap(int upper);
    void rowsRenumbered(int first, int last);
    void setSteps(std::vector<RitualStep> steps);

    QUuid id_;
    QString name_;
    std::vector<RitualStep> steps_;
};

} // namespace selvo
