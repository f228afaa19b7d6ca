#pragma once
// The studio's "Слои" tab: the cards of noise, rain and ocean, the binaural tone (level, beat,
// carrier and four beat presets), the pulse card with its manual tempo and a note on what leads
// the pulse, and the reset of the whole mix to the scene's preset. Every slider step is one
// write of the listener's mix, held to the slider's range. While a ritual runs the tab shows
// the ritual's sound and takes no edit.
#include "model/Mix.h"
#include "ui/controls/LayerCardModel.h"
#include "ui/shell/PropertyNotifier.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <array>

namespace selvo {

class Session;

class MixerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    // The cards of noise, rain and ocean (LayerCardModel), in this order.
    Q_PROPERTY(QVariantList ambientCards READ ambientCards CONSTANT)
    Q_PROPERTY(LayerCardModel* pulseCard READ pulseCard CONSTANT)
    // A ritual runs: the binaural section, the tempo and the reset take no input.
    Q_PROPERTY(bool locked READ locked NOTIFY lockedChanged)
    Q_PROPERTY(double binaural READ binaural NOTIFY binauralChanged)
    Q_PROPERTY(QString binauralText READ binauralText NOTIFY binauralTextChanged)
    Q_PROPERTY(double beat READ beat NOTIFY beatChanged)
    Q_PROPERTY(QString beatText READ beatText NOTIFY beatTextChanged)
    Q_PROPERTY(double carrier READ carrier NOTIFY carrierChanged)
    Q_PROPERTY(QString carrierText READ carrierText NOTIFY carrierTextChanged)
    // "3 Гц", "6 Гц", "10 Гц", "20 Гц".
    Q_PROPERTY(QStringList beatPresetTitles READ beatPresetTitles CONSTANT)
    Q_PROPERTY(double bpm READ bpm NOTIFY bpmChanged)
    Q_PROPERTY(QString bpmText READ bpmText NOTIFY bpmTextChanged)
    Q_PROPERTY(QString heartNote READ heartNote NOTIFY heartNoteChanged)

  public:
    static constexpr double beatMinimum = 0.5;
    static constexpr double beatMaximum = 40.0;
    static constexpr double carrierMinimum = 80.0;
    static constexpr double carrierMaximum = 400.0;
    static constexpr double bpmMinimum = 40.0;
    static constexpr double bpmMaximum = 180.0;
    static constexpr std::array<double, 4> beatPresets{3.0, 6.0, 10.0, 20.0};
    // A preset chosen while the tone is silent brings it in at this level.
    static constexpr double presetLevel = 0.35;

    // A level in whole percent, truncated, without a unit: 0.35 reads "35".
    static QString levelTextFor(double level);
    // A slider's read-out: whole numbers for beats per minute, else one decimal, then a space
    // and the unit ("0.5 Гц", "72 BPM"). A number that is not finite reads 0.
    static QString valueTextFor(double value, const QString& unit);
    static QString heartNoteFor(bool heartLeads);

    explicit MixerModel(Session& session, QObject* parent = nullptr);

    QVariantList ambientCards() const;
    LayerCardModel* pulseCard() const { return pulseCard_; }
    LayerCardModel& card(SoundLayer layer);
    bool locked() const;
    double binaural() const;
    QString binauralText() const { return levelTextFor(binaural()); }
    double beat() const;
    QString beatText() const;
    double carrier() const;
    QString carrierText() const;
    QStringList beatPresetTitles() const;
    double bpm() const;
    QString bpmText() const;
    QString heartNote() const;

    // Slider steps. The level is held to 0 to 1 (not finite gives 0); the beat, the carrier and
    // the tempo to their ranges, a number that is not finite leaving them as they are.
    Q_INVOKABLE void setBinaural(double level);
    Q_INVOKABLE void setBeat(double beat);
    Q_INVOKABLE void setCarrier(double carrier);
    Q_INVOKABLE void setBpm(double bpm);
    // A preset of beatPresets: the beat, then, when the tone is silent, its level.
    Q_INVOKABLE void chooseBeatPreset(int index);
    // "Сбросить микс": the scene's preset in the theme that plays, then layer edits are saved.
    Q_INVOKABLE void resetMix();

  signals:
    // Something the properties are computed from moved; each signal below then fires if its
    // value differs.
    void changed();
    void lockedChanged();
    void binauralChanged();
    void binauralTextChanged();
    void beatChanged();
    void beatTextChanged();
    void carrierChanged();
    void carrierTextChanged();
    void bpmChanged();
    void bpmTextChanged();
    void heartNoteChanged();

  private:
    // What the tab shows: the ritual's sound while one runs, else the listener's mix.
    Mix shownMix() const;
    // One write of the listener's mix with one field replaced.
    void writeMixField(double Mix::*field, double value);

    Session& session_;
    std::array<LayerCardModel*, 3> ambient_{};
    LayerCardModel* pulseCard_ = nullptr;

    // Fires the signal of each property whose value moved; runs on every `changed`.
    void publish();
    PropertyNotifier notifier_{this, &MixerModel::changed, &MixerModel::publish};
};

} // namespace selvo
