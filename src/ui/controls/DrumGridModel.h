#pragma once
// The own-pattern grid of the drum editor: one bar of sixteen steps for kick, snare and hat, 48
// cells in row order (index = row × 16 + step). Each cell knows whether it sounds, what the
// screen reader says of it and how strongly it is drawn.
#include "model/DrumDesign.h"

#include <QAbstractListModel>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace selvo {

class DrumGridModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the drum editor")
    Q_PROPERTY(QStringList rowTitles READ rowTitles CONSTANT)

  public:
    enum Role {
        RowRole = Qt::UserRole + 1,
        StepRole,
        OnRole,
        LabelRole,
        StateRole,
        FillOpacityRole,
        OutlineOpacityRole,
    };
    static constexpr int cellCount = DrumDesign::rowCount * DrumDesign::stepCount;

    // "Бочка", "Малый", "Хэт".
    static QStringList rowTitles();
    // "<row title>, доля <beat>, шаг <position in the beat>", both counted from 1.
    static QString cellLabel(int row, int step);
    static QString cellState(bool on);
    // The accent's opacity: full when on; when off 0.17 on the first step of a beat, else 0.07.
    static double fillOpacity(bool on, int step);
    static double outlineOpacity(bool on);
    // The cell a step of the arrow keys leads to, held inside the grid.
    Q_INVOKABLE static int neighbour(int index, int rows, int steps);

    explicit DrumGridModel(QObject* parent = nullptr);

    // Shows `design`; only cells that changed are announced.
    void show(const DrumDesign& design);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  private:
    DrumDesign design_;
};

} // namespace selvo
