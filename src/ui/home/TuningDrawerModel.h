#pragma once
// The tuning drawer: the melody palette, the mode's four tuning values and its headphone
// switch, the musical character, a reset of the tuning and a new composition. Every change goes
// through the session; a detached mode leaves the tuning inert, a running programme the palette,
// the character and the drum editor.
#include "model/ModeTuning.h"
#include "ui/shell/PropertyNotifier.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <cstdint>
#include <vector>

namespace selvo {

class ModesController;
class Session;
struct ModeData;
enum class SoundMode;

class TuningDrawerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    // The ten palette names of the theme that plays.
    Q_PROPERTY(QStringList paletteNames READ paletteNames NOTIFY paletteNamesChanged)
    Q_PROPERTY(int selectedPalette READ selectedPalette NOTIFY selectedPaletteChanged)
    // A ritual or journey runs: palette, character and the drum editor are locked.
    Q_PROPERTY(bool locked READ locked NOTIFY lockedChanged)
    // The mode owns the sound; otherwise the tuning section is inert.
    Q_PROPERTY(bool modeConfigured READ modeConfigured NOTIFY modeConfiguredChanged)
    // [{ field, title, low, high, hint }] of the selected mode; changes only with the mode.
    Q_PROPERTY(QVariantList sliders READ sliders NOTIFY slidersChanged)
    // The value each field's slider shows, by field number (warmth inverted).
    Q_PROPERTY(QVariantList values READ values NOTIFY valuesChanged)
    Q_PROPERTY(bool headphones READ headphones NOTIFY headphonesChanged)
    Q_PROPERTY(QStringList styleTitles READ styleTitles CONSTANT)
    Q_PROPERTY(int style READ style NOTIFY styleChanged)
    Q_PROPERTY(double mood READ mood NOTIFY moodChanged)
    // The detail of the chosen style; empty when no listed style has its id.
    Q_PROPERTY(QString styleDetail READ styleDetail NOTIFY styleDetailChanged)

  public:
    enum Field { Melody = 0, Rhythm = 1, Warmth = 2, Nature = 3 };
    Q_ENUM(Field)

    struct Slider {
        Field field = Melody;
        QString title;
        QString low;
        QString high;
        bool inverse = false;

        friend bool operator==(const Slider&, const Slider&) = default;
    };
    // The mode's sliders in order; the rhythm slider only where the mode has drums or pulse,
    // titled "Пульсация" for a mode with an arc.
    static std::vector<Slider> slidersFor(const ModeData& mode);
    // What the slider shows of a stored tuning, and the tuning a move to `shown` writes.
    static double shownValue(const ModeTuning& tuning, Field field);
    static ModeTuning moved(ModeTuning tuning, Field field, double shown);
    // The chip of a seed: its band, the seed first clamped into 0 to 1048575.
    static int paletteChip(std::int64_t seed);
    // "Мягче — Яснее": the slider's hint.
    static QString hintFor(const Slider& slider);

    explicit TuningDrawerModel(Session& session, QObject* parent = nullptr);

    QString title() const;
    QStringList paletteNames() const;
    int selectedPalette() const;
    bool locked() const;
    bool modeConfigured() const;
    QVariantList sliders() const { return sliders_; }
    QVariantList values() const;
    bool headphones() const;
    QStringList styleTitles() const;
    int style() const;
    double mood() const;
    QString styleDetail() const;

    // A move of the field's slider to the value it shows.
    Q_INVOKABLE void setTuningValue(int field, double shown);
    Q_INVOKABLE void setHeadphones(bool on);
    Q_INVOKABLE void selectPalette(int index);
    // A style from the list, keeping the mood; a mood, keeping the style.
    Q_INVOKABLE void chooseStyle(int id);
    Q_INVOKABLE void setMood(double mood);
    Q_INVOKABLE void resetTuning();
    Q_INVOKABLE void newComposition();

  signals:
    // Something the properties are computed from moved; each signal below then fires if its
    // value differs.
    void changed();
    void titleChanged();
    void paletteNamesChanged();
    void selectedPaletteChanged();
    void lockedChanged();
    void modeConfiguredChanged();
    void valuesChanged();
    void headphonesChanged();
    void styleChanged();
    void moodChanged();
    void styleDetailChanged();
    void slidersChanged();

  private:
    void refreshSliders();

    Session& session_;
    ModesController& modes_;
    QVariantList sliders_;
    int slidersMode_ = -1;

    // Fires the signal of each property whose value moved; runs on every `changed`.
    void publish();
    PropertyNotifier notifier_{this, &TuningDrawerModel::changed, &TuningDrawerModel::publish};
};

} // namespace selvo
