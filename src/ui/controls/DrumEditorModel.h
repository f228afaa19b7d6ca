#pragma once
// The drum editor: where the drum pattern comes from (automatic, a point on the map, or the
// listener's own bar), the map's two axes, the presets, the grid and clearing it. Every change
// writes one whole design, cleaned, through the session, which refuses it while a ritual or a
// journey runs; the editor then keeps showing the stored design.
#include "model/DrumDesign.h"
#include "ui/controls/DrumGridModel.h"
#include "ui/shell/PropertyNotifier.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace selvo {

class Session;

class DrumEditorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    // 0 automatic, 1 map, 2 own pattern.
    Q_PROPERTY(int mode READ mode NOTIFY modeChanged)
    Q_PROPERTY(double x READ x NOTIFY xChanged)
    Q_PROPERTY(double y READ y NOTIFY yChanged)
    // The drums layer of the effective mix is above 0.0001.
    Q_PROPERTY(bool drumsAudible READ drumsAudible NOTIFY drumsAudibleChanged)
    // The map's value for the screen reader.
    Q_PROPERTY(QString mapValue READ mapValue NOTIFY mapValueChanged)
    Q_PROPERTY(QStringList modeTitles READ modeTitles CONSTANT)
    Q_PROPERTY(QStringList presetNames READ presetNames CONSTANT)
    // The map's corner captions by preset number 0 to 3 (bottom left, bottom right, top left,
    // top right); empty where the library has no such preset.
    Q_PROPERTY(QStringList cornerNames READ cornerNames CONSTANT)
    Q_PROPERTY(selvo::DrumGridModel* grid READ grid CONSTANT)

  public:
    // "Синкопы <a> процентов, плотность <b> процентов", whole percent, truncated.
    static QString mapValueFor(double x, double y);

    explicit DrumEditorModel(Session& session, QObject* parent = nullptr);

    const DrumDesign& design() const;
    int mode() const { return design().mode; }
    double x() const { return design().x; }
    double y() const { return design().y; }
    bool drumsAudible() const;
    QString mapValue() const { return mapValueFor(x(), y()); }
    QStringList modeTitles() const;
    QStringList presetNames() const;
    QStringList cornerNames() const;
    DrumGridModel* grid() { return &grid_; }

    // A segment of the mode picker: only the mode changes.
    Q_INVOKABLE void chooseMode(int mode);
    // The two sliders under the map.
    Q_INVOKABLE void setX(double x);
    Q_INVOKABLE void setY(double y);
    // A touch of the map: both axes; mode and masks stay.
    Q_INVOKABLE void moveOnMap(double x, double y);
    // The masks of preset `index` and the own pattern; x and y stay.
    Q_INVOKABLE void applyPreset(int index);
    // Flips one hit of the grid and switches to the own pattern.
    Q_INVOKABLE void toggle(int row, int step);
    // Every hit off; mode, x and y stay.
    Q_INVOKABLE void clear();
    // "Включить ударные".
    Q_INVOKABLE void enableDrums();

  signals:
    // Something the properties are computed from moved; each signal below then fires if its
    // value differs.
    void changed();
    void modeChanged();
    void xChanged();
    void yChanged();
    void drumsAudibleChanged();
    void mapValueChanged();

  private:
    void write(const DrumDesign& design);
    void refresh();

    Session& session_;
    DrumGridModel grid_;

    // Fires the signal of each property whose value moved; runs on every `changed`.
    void publish();
    PropertyNotifier notifier_{this, &DrumEditorModel::changed, &DrumEditorModel::publish};
};

} // namespace selvo
