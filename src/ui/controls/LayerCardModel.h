#pragma once
// One layer card: the layer's volume and its two character axes, complexity and warmth, read
// from and written to a source its owner wires (the music tab and the mixer wire theirs to the
// session). The card adds its own rules: the texts, the corner presets, "Включить" raising a
// silent layer to 0.25, and the end of an edit after every complete gesture.
#include "model/LayerShape.h"
#include "model/SoundLayer.h"
#include "ui/shell/PropertyNotifier.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace selvo {

class Session;

// What a card reads and writes; every member is set.
struct LayerCardSource {
    std::function<double()> level;
    std::function<void(double)> setLevel;
    std::function<LayerShape()> shape;
    std::function<void(const LayerShape&)> setShape;
    // The character editor and the volume are read-only (a ritual runs).
    std::function<bool()> locked;
    // Back to the shape of the current theme; the volume stays.
    std::function<void()> reset;
    // One edit is complete: the owner commits it at once.
    std::function<void()> editEnded;
};

class LayerCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the tab that shows the card")
    Q_PROPERTY(int layer READ layerIndex CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(double level READ level NOTIFY levelChanged)
    Q_PROPERTY(double complexity READ complexity NOTIFY complexityChanged)
    Q_PROPERTY(double warmth READ warmth NOTIFY warmthChanged)
    Q_PROPERTY(bool locked READ locked NOTIFY lockedChanged)
    // A silent layer: the expanded card offers "Включить" (unless locked).
    Q_PROPERTY(bool silent READ silent NOTIFY silentChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY summaryChanged)
    // The volume readout: whole percent and "%".
    Q_PROPERTY(QString volumeText READ volumeText NOTIFY volumeTextChanged)
    Q_PROPERTY(QString complexityWord READ complexityWord NOTIFY complexityWordChanged)
    Q_PROPERTY(QString warmthWord READ warmthWord NOTIFY warmthWordChanged)
    Q_PROPERTY(QString complexityValue READ complexityValue NOTIFY complexityValueChanged)
    Q_PROPERTY(QString warmthValue READ warmthValue NOTIFY warmthValueChanged)
    Q_PROPERTY(QStringList cornerTexts READ cornerTexts CONSTANT)
    Q_PROPERTY(QStringList cornerNames READ cornerNames CONSTANT)
    Q_PROPERTY(QString headerName READ headerName CONSTANT)
    Q_PROPERTY(QString volumeName READ volumeName CONSTANT)
    Q_PROPERTY(QString complexityName READ complexityName CONSTANT)
    Q_PROPERTY(QString warmthName READ warmthName CONSTANT)
    Q_PROPERTY(QString complexityHint READ complexityHint CONSTANT)
    Q_PROPERTY(QString warmthHint READ warmthHint CONSTANT)
    Q_PROPERTY(QString enableName READ enableName CONSTANT)
    Q_PROPERTY(QString resetName READ resetName CONSTANT)

  public:
    static constexpr double enabledLevel = 0.25;

    // The wiring both tabs use: the level and shape of the effective mix (a running ritual's
    // blend); a level written into the listener's mix, clamped to 0 to 1 (not finite gives 0);
    // the shape through setLayerShape; locked while a ritual runs; reset to the theme's shape;
    // the end of an edit flushes the layer edits.
    static LayerCardSource sessionSource(Session& session, SoundLayer layer);

    // A card on the session, redrawn whenever the mix or a programme changes.
    LayerCardModel(Session& session, SoundLayer layer, QObject* parent = nullptr);
    // A card on any source; its owner calls refresh() when the source changes.
    LayerCardModel(SoundLayer layer, LayerCardSource source, QObject* parent = nullptr);

    SoundLayer layer() const { return layer_; }
    int layerIndex() const { return selvo::layerIndex(layer_); }
    QString title() const;
    QString description() const;
    double level() const { return source_.level(); }
    double complexity() const { return source_.shape().complexity; }
    double warmth() const { return source_.shape().warmth; }
    bool locked() const { return source_.locked(); }
    bool silent() const { return level() <= 0; }
    QString summary() const;
    QString volumeText() const;
    QString complexityWord() const;
    QString warmthWord() const;
    QString complexityValue() const;
    QString warmthValue() const;
    QStringList cornerTexts() const;
    QStringList cornerNames() const;
    QString headerName() const;
    QString volumeName() const;
    QString complexityName() const;
    QString warmthName() const;
    QString complexityHint() const;
    QString warmthHint() const;
    QString enableName() const;
    QString resetName() const;

    // "Развернуто" or "Свернуто".
    Q_INVOKABLE QString headerValue(bool expanded) const;

    // Every step of the volume slider.
    Q_INVOKABLE void setLevel(double level);
    // Every step of an axis slider: the other axis keeps its value.
    Q_INVOKABLE void setComplexity(double complexity);
    Q_INVOKABLE void setWarmth(double warmth);
    // Every change of the pad: both axes at once.
    Q_INVOKABLE void setShape(double complexity, double warmth);
    // A corner button writes its shape and ends the edit; other numbers do nothing.
    Q_INVOKABLE void chooseCorner(int corner);
    // "Включить": the volume goes to 0.25 and the edit ends.
    Q_INVOKABLE void enableLayer();
    // "Как в теме": the theme's shape, then the end of the edit.
    Q_INVOKABLE void reset();
    // A slider let go, the pad's touch ended, the card went away.
    Q_INVOKABLE void editEnded();

    void refresh() { emit changed(); }

  signals:
    // Something the properties are computed from moved; each signal below then fires if its
    // value differs.
    void changed();
    void levelChanged();
    void complexityChanged();
    void warmthChanged();
    void lockedChanged();
    void silentChanged();
    void summaryChanged();
    void volumeTextChanged();
    void complexityWordChanged();
    void warmthWordChanged();
    void complexityValueChanged();
    void warmthValueChanged();

  private:
    SoundLayer layer_;
    LayerCardSource source_;

    // Fires the signal of each property whose value moved; runs on every `changed`.
    void publish();
    PropertyNotifier notifier_{this, &LayerCardModel::changed, &LayerCardModel::publish};
};

} // namespace selvo
