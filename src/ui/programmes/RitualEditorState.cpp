/*
 * Holds one ritual as a list model and reports each edit with the Qt notification that fits it: a
 * reset for a whole load, a row insert, remove or move for the structure, dataChanged for a step's
 * fields. Field edits go through editStep, which checks the row. The edited signal comes last in
 * each operation, so a listener that calls definition() sees that operation finished.
 */
#include "ui/programmes/RitualEditorState.h"

#include "model/MusicTheme.h"
#include "model/Numbers.h"
#include "model/Text.h"
#include "ui/controls/MusicMovementSummary.h"

#include <algorithm>
#include <utility>

namespace selvo {

namespace {

// The layers a step's movement reshapes; the mix's other layers keep their shape.
constexpr std::array<SoundLayer, 4> musicalLayers{SoundLayer::pad, SoundLayer::melody,
                                                  SoundLayer::bass, SoundLayer::drums};

// Cuts the fraction instead of rounding, so 0.999 shows as 99 and 100 appears only when it is
// reached.
int wholePercent(double unit) {
    return static_cast<int>(saturatingTrunc(unit * 100.0, -1000000, 1000000, 0));
}

} // namespace

QString RitualEditorState::numberText(int number) {
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

int RitualEditorState::themeIndex(double theme) {
    // The bounds -1 and 7 lie just outside the themes 0 to 6, so a number held to either still
    // names none. Truncation goes toward zero: 6.9 gives theme 6 and -0.5 gives theme 0.
    const auto t = musicThemeFromRawValue(saturatingTrunc(theme, -1, 7, -1));
    return t ? rawValue(*t) : -1;
}

QString RitualEditorState::movementText(const Mix& mix) {
    return QStringLiteral("Движение · %1").arg(musicMovementSummary(mix));
}

// The word comes from the mix and the percentage from the step's character. setStepMovement writes
// both from one number, but a loaded step brings each as it was stored.
QString RitualEditorState::movementValue(const Mix& mix, double character) {
    return QStringLiteral("%1, %2 процентов")
        .arg(musicMovementSummary(mix))
        .arg(wholePercent(character));
}

QString RitualEditorState::balanceText(double balance) {
    return QStringLiteral("Шум ↔ музыка · %1%").arg(wholePercent(balance));
}

RitualEditorState::RitualEditorState(QObject* parent) : QAbstractListModel(parent) {
    reset();
}

void RitualEditorState::reset() {
    // Needs a library with at least one ritual. load copies what it takes, so later edits never
    // reach the library's own definition.
    load(RitualDefinition::library().front());
}

// Each setter may emit edited by itself, so a listener can run while the new id or name still
// stands beside the old steps. The steps go last and always emit, which makes the final edited
// describe the whole new ritual.
void RitualEditorState::load(const RitualDefinition& definition) {
    setId(definition.id);
    setName(definition.name);
    setSteps(definition.steps);
}

RitualDefinition RitualEditorState::definition() const {
    return RitualDefinition{id_, name_, steps_};
}

QString RitualEditorState::idText() const {
    return id_.toString(QUuid::WithoutBraces);
}

void RitualEditorState::setId(const QUuid& id) {
    // An equal id stays silent, so a save that returns the id already held does not count as an
    // edit.
    if (id == id_) return;
    id_ = id;
    emit idChanged();
    emit edited();
}

void RitualEditorState::setName(const QString& typed) {
    // Kept as typed but on one line: the buttons judge the trimmed name, the stored one keeps
    // its spaces.
    const QString name = oneLineText(typed);
    // Compared after the line breaks are replaced, so typing that leads to the same stored line
    // emits nothing.
    if (name == name_) return;
    name_ = name;
    emit nameChanged();
    emit edited();
}

// Takes as many steps as it is given; the limits are kept by append and removeStep. The reset
// makes views read every row again, numbers and removability included, so no renumbering follows.
void RitualEditorState::setSteps(std::vector<RitualStep> steps) {
    const int before = count();
    beginResetModel();
    steps_ = std::move(steps);
    endResetModel();
    if (count() != before) emit countChanged();
    emit edited();
}

void RitualEditorState::append(const RitualStep& step) {
    if (!canAdd()) return;
    // Taken before the step is stored: the count so far is the row the new step gets, and Qt must
    // hear of it before the vector grows.
    const int row = count();
    beginInsertRows(QModelIndex(), row, row);
    steps_.push_back(step);
    endInsertRows();
    emit countChanged();
    rowsRenumbered(0, count() - 1); // the first step may be removable now
    emit edited();
}

void RitualEditorState::removeStep(int row) {
    if (!hasRow(row) || !canRemove()) return;
    beginRemoveRows(QModelIndex(), row, row);
    steps_.erase(steps_.begin() + row);
    endRemoveRows();
    emit countChanged();
    // Later steps move up, so with three steps removing row 1 turns "03" into "02". Earlier rows
    // are reported too, because falling to the minimum makes the remaining step unremovable.
    rowsRenumbered(0, count() - 1);
    emit edited();
}

void RitualEditorState::moveStepUp(int row) {
    // Both directions share one swap named by its upper row: up from row 3 and down from row 2
    // both call swap(2).
    if (hasRow(row) && row > 0) swap(row - 1);
}

void RitualEditorState::moveStepDown(int row) {
    if (hasRow(row) && row + 1 < count()) swap(row);
}

// Needs upper and upper + 1 to be existing rows, which both callers check. Qt's destination is the
// row to insert before, so moving the lower row up names upper itself; moving the upper row down
// would have to name upper + 2.
void RitualEditorState::swap(int upper) {
    // The lower row moves above the upper one: both rows keep their steps.
    beginMoveRows(QModelIndex(), upper + 1, upper + 1, QModelIndex(), upper);
    std::swap(steps_[static_cast<std::size_t>(upper)], steps_[static_cast<std::size_t>(upper) + 1]);
    endMoveRows();
    rowsRenumbered(upper, upper + 1);
    emit edited();
}

// Reports only the two roles that depend on a row's place or on the count; the step's own fields
// travel with its row.
void RitualEditorState::rowsRenumbered(int first, int last) {
    if (first > last) return;
    emit dataChanged(index(first), index(last), {NumberRole, CanRemoveRole});
}

// The setters leave the row check to this method. No roles are listed, which tells views that all
// may have changed: one field can feed several, as minutes feeds both the number and its text. It
// reports even when the new value equals the old.
template <typename Change> void RitualEditorState::editStep(int row, Change change) {
    if (!hasRow(row)) return;
    change(steps_[static_cast<std::size_t>(row)]);
    emit dataChanged(index(row), index(row));
    emit edited();
}

void RitualEditorState::setStepName(int row, const QString& name) {
    editStep(row, [line = oneLineText(name)](RitualStep& s) { s.name = line; });
}

void RitualEditorState::setStepIntent(int row, int intent) {
    if (intent < 0 || intent >= static_cast<int>(allRitualIntents.size())) return;
    editStep(row, [intent](RitualStep& s) {
        s.intent = allRitualIntents[static_cast<std::size_t>(intent)];
    });
}

void RitualEditorState::setStepTheme(int row, int theme) {
    const auto t = musicThemeFromRawValue(theme);
    if (!t) return;
    // Replaces the mix alone; the step's character and balance stay as they were.
    editStep(row, [t](RitualStep& s) { s.mix = apply(*t, s.mix); });
}

void RitualEditorState::setStepMinutes(int row, int minutes) {
    // Out of range numbers are held, not refused: 0 becomes 1 and 500 becomes 180.
    const int held = std::clamp(minutes, RitualStep::minMinutes, RitualStep::maxMinutes);
    editStep(row, [held](RitualStep& s) { s.minutes = held; });
}

void RitualEditorState::setStepMovement(int row, double movement) {
    const double v = clamp01Or(movement, 0.5);
    editStep(row, [v](RitualStep& s) {
        s.character = v;
        // Warmth is read back for each layer because a shape is written whole. With movement 0.8,
        // a pad of warmth 0.3 gets the shape 0.8 and 0.3.
        for (const SoundLayer layer : musicalLayers)
            s.mix.setShape(LayerShape{v, s.mix.shape(layer).warmth}, layer);
    });
}

void RitualEditorState::setStepBalance(int row, double balance) {
    const double v = clamp01Or(balance, 0.5);
    editStep(row, [v](RitualStep& s) { s.balance = v; });
}

int RitualEditorState::rowCount(const QModelIndex& parent) const {
    // A flat list has rows only under the invalid root index; a row must answer 0 or views would
    // take it for a parent.
    return parent.isValid() ? 0 : count();
}

// The texts are made at each read and never stored, so they cannot fall behind the step, but views
// ask again only after dataChanged or a reset.
QVariant RitualEditorState::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !hasRow(index.row())) return {};
    const RitualStep& s = steps_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case StepIdRole:
        return s.id.toString(QUuid::WithoutBraces);
    case Qt::DisplayRole:
    case NameRole:
        return s.name;
    case NumberRole:
        return numberText(index.row() + 1);
    case IntentRole:
        return static_cast<int>(s.intent);
    case ThemeRole:
        return themeIndex(s.mix.theme);
    case MinutesRole:
        return s.minutes;
    case MinutesTextRole:
        return QStringLiteral("%1 мин").arg(s.minutes);
    case CharacterRole:
        return s.character;
    case BalanceRole:
        return s.balance;
    case MovementTextRole:
        return movementText(s.mix);
    case MovementValueRole:
        return movementValue(s.mix, s.character);
    case BalanceTextRole:
        return balanceText(s.balance);
    case CanRemoveRole:
        return canRemove();
    default:
        return {};
    }
}

// These names are what QML delegates bind to. The base class's names are replaced, not extended,
// so a role left out here cannot be reached by name.
QHash<int, QByteArray> RitualEditorState::roleNames() const {
    return {{StepIdRole, "stepId"},
            {NameRole, "name"},
            {NumberRole, "number"},
            {IntentRole, "intent"},
            {ThemeRole, "theme"},
            {MinutesRole, "minutes"},
            {MinutesTextRole, "minutesText"},
            {CharacterRole, "character"},
            {BalanceRole, "balance"},
            {MovementTextRole, "movementText"},
            {MovementValueRole, "movementValue"},
            {BalanceTextRole, "balanceText"},
            {CanRemoveRole, "canRemove"}};
}

} // namespace selvo
