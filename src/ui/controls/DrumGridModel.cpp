/*
 * Presents a drum design as a flat list of cells, turning each index into a row and a step by
 * division and remainder. `show` replaces the stored design and announces the cells that flipped;
 * `data` computes everything else about a cell on request through the static helpers. The number
 * of rows never changes, so nothing is ever inserted, removed or reset.
 */
#include "ui/controls/DrumGridModel.h"

#include <algorithm>

namespace selvo {

QStringList DrumGridModel::rowTitles() {
    return {QStringLiteral("Бочка"), QStringLiteral("Малый"), QStringLiteral("Хэт")};
}

// Step 6 is beat 6 / 4 + 1 = 2 and position 6 % 4 + 1 = 3. A row outside the titles gives an empty
// title instead of reading past the list.
QString DrumGridModel::cellLabel(int row, int step) {
    const QStringList titles = rowTitles();
    const QString title = row >= 0 && row < titles.size() ? titles[row] : QString();
    return QStringLiteral("%1, доля %2, шаг %3").arg(title).arg(step / 4 + 1).arg(step % 4 + 1);
}

QString DrumGridModel::cellState(bool on) {
    return on ? QStringLiteral("Включён") : QStringLiteral("Выключен");
}

double DrumGridModel::fillOpacity(bool on, int step) {
    if (on) return 1.0;
    return step % 4 == 0 ? 0.17 : 0.07;
}

double DrumGridModel::outlineOpacity(bool on) {
    return on ? 0.8 : 0.23;
}

// Row and step are clamped separately, so a move sideways stops at the end of its row: from 15 one
// step right stays 15 and does not wrap to 16. From 20 (row 1, step 4), one row down and one step
// left leads to row 2, step 3, which is 35.
int DrumGridModel::neighbour(int index, int rows, int steps) {
    const int row = std::clamp(index / DrumDesign::stepCount + rows, 0, DrumDesign::rowCount - 1);
    const int step =
        std::clamp(index % DrumDesign::stepCount + steps, 0, DrumDesign::stepCount - 1);
    return row * DrumDesign::stepCount + step;
}

DrumGridModel::DrumGridModel(QObject* parent) : QAbstractListModel(parent) {}

void DrumGridModel::show(const DrumDesign& design) {
    const DrumDesign before = design_;
    // Replaced before any signal, because views answer `dataChanged` by calling `data`, which
    // reads this design.
    design_ = design;
    for (int i = 0; i < cellCount; ++i) {
        const int row = i / DrumDesign::stepCount;
        const int step = i % DrumDesign::stepCount;
        // Only hits are compared, so a design that differs just in mode, x or y announces nothing.
        if (before.contains(row, step) != design_.contains(row, step))
            emit dataChanged(index(i), index(i));
    }
}

int DrumGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : cellCount;
}

QVariant DrumGridModel::data(const QModelIndex& index, int role) const {
    // Turns away invalid indexes and those with a parent, so the division below works on a cell
    // from 0 to 47.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row() / DrumDesign::stepCount;
    const int step = index.row() % DrumDesign::stepCount;
    const bool on = design_.contains(row, step);
    switch (role) {
    case RowRole:
        return row;
    case StepRole:
        return step;
    case OnRole:
        return on;
    case Qt::DisplayRole:
    case LabelRole:
        return cellLabel(row, step);
    case StateRole:
        return cellState(on);
    case FillOpacityRole:
        return fillOpacity(on, step);
    case OutlineOpacityRole:
        return outlineOpacity(on);
    default:
        return {};
    }
}

QHash<int, QByteArray> DrumGridModel::roleNames() const {
    return {{RowRole, "row"},
            {StepRole, "step"},
            {OnRole, "on"},
            {LabelRole, "label"},
            {StateRole, "stateText"},
            {FillOpacityRole, "fillOpacity"},
            {OutlineOpacityRole, "outlineOpacity"}};
}

} // namespace selvo
