#pragma once
// Sound modes and scenes: which mode owns the sound and its recipe, the stored mode state and
// its restoration, the tuning drawer, the palette and the musical intent; the scenes and the
// studio's sound edits (movement, layer shapes, drums, themes, the lo-fi generator, a new
// composition, rhythm presets). The sound itself is the session's: every edit goes through its
// mix and setters, in the order the session's hooks expect.
#include "model/BasicGoal.h"
#include "model/BasicMood.h"
#include "model/Mix.h"
#include "model/ModeTuning.h"
#include "model/MusicalIntent.h"
#include "model/SoundMode.h"
#include "session/SoundScene.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>

namespace selvo {

class Session;
class SettingsStore;
struct LayerShape;
enum class MusicTheme;
enum class RhythmPreset;
enum class SoundLayer;

class ModesController : public QObject {
    Q_OBJECT
    Q_PROPERTY(selvo::MusicalIntent musicalIntent READ musicalIntent NOTIFY musicalIntentChanged)
    Q_PROPERTY(int selectedMode READ selectedModeIndex NOTIFY selectedModeChanged)
    Q_PROPERTY(selvo::ModeTuning modeTuning READ modeTuning NOTIFY modeTuningChanged)
    Q_PROPERTY(bool modeHeadphones READ modeHeadphones NOTIFY modeHeadphonesChanged)
    Q_PROPERTY(bool modeConfigured READ modeConfigured NOTIFY modeConfiguredChanged)
    Q_PROPERTY(double modeElapsed READ modeElapsed NOTIFY modeElapsedChanged)
    Q_PROPERTY(QString modeTitle READ modeTitle NOTIFY modeTitleChanged)
    Q_PROPERTY(QString modeSummary READ modeSummary NOTIFY modeSummaryChanged)

  public:
    // `session` plays the modes' sound; `store` keeps the mode state and the musical intent.
    // Both outlive it.
    ModesController(Session& session, SettingsStore& store, QObject* parent = nullptr);

    // --- Published state --------------------------------------------------------------------
    const MusicalIntent& musicalIntent() const { return musicalIntent_; }
    SoundMode selectedMode() const { return selectedMode_; }
    int selectedModeIndex() const { return modeIndex(selectedMode_); }
    const ModeTuning& modeTuning() const { return modeTuning_; }
    bool modeHeadphones() const { return modeHeadphones_; }
    bool modeConfigured() const { return modeConfigured_; }
    double modeElapsed() const { return modeElapsed_; }
    const std::optional<Mix>& modeSnapshot() const { return modeSnapshot_; }
    BasicGoal basicGoal() const { return basicGoal_; }
    BasicMood basicMood() const { return basicMood_; }
    QString modeTitle() const;
    QString modeSummary() const;

    // --- Sound modes ------------------------------------------------------------------------
    void setMode(SoundMode mode);
    // A new piece: the owning mode composes with the next seed, an own mix moves its seed.
    Q_INVOKABLE void newModeComposition();
    // Moves the seed into the palette's band; refused while a programme runs.
    Q_INVOKABLE void selectMusicPalette(int palette);
    // Cleaned, handed to the engine and stored; refused while a programme runs.
    void setMusicalIntent(const MusicalIntent& intent);
    // The tuning drawer: each acts only while the mode owns the sound, keeping the seed.
    void setModeTuning(const ModeTuning& tuning);
    Q_INVOKABLE void setModeHeadphones(bool headphones);
    Q_INVOKABLE void resetModeTuning();
    void applyModeRecipe(std::optional<std::int64_t> seed, bool transient);
    void reconcileModeOwnership();
    // The mode lets go of the sound it owns (a programme takes it over).
    void releaseModeOwnership();
    bool modeHasOverrides() const;
    void persistModeState();
    static ModeTuning cleanTuning(const ModeTuning& tuning);
    void setModeConfigured(bool configured);
    // A venue preset takes the sound over: its mode and tuning, not configured.
    void takeOverMode(SoundMode mode, const ModeTuning& tuning);
    // The mode as it was before a venue preset took the sound over.
    void restoreMode(SoundMode mode, const ModeTuning& tuning, bool headphones,
                     const std::optional<Mix>& recipeSnapshot, bool configured);
    // Set while a mode or a preset writes the sound: the sound stays theirs.
    void setApplyingMode(bool applying) { applyingMode_ = applying; }
    bool applyingMode() const { return applyingMode_; }
    // A step along the mode's arc is being taken: nothing of it is stored.
    bool modeTransient() const { return modeTransient_; }
    // Start-up has not yet restored the mode.
    bool loadingMode() const { return loadingMode_; }

    // --- Start-up and ticks -----------------------------------------------------------------
    // The stored musical intent, cleaned and handed to the engine.
    void restoreMusicalIntent();
    // The stored mode state, else the mode the first run or the old basic choice implies.
    void restoreModeSelection(bool hadSavedMix);
    // `dt` seconds of playing: the owning mode's clock and arc move on.
    void advance(double dt);

    // --- Scenes and sound edits -------------------------------------------------------------
    void select(SoundScene scene);
    // The movement slider: the complexity of the four musical layers and the character.
    Q_INVOKABLE void setMovement(double value);
    void setLayerShape(const LayerShape& shape, SoundLayer layer);
    // Back to the shape the current theme gives a default mix.
    void resetLayerShape(SoundLayer layer);
    // Raises the drums to an audible level; a mode that owned the sound keeps it.
    Q_INVOKABLE void enableDrums();
    void setMusicTheme(MusicTheme theme);
    Q_INVOKABLE void startLoFiGenerator();
    // The next seed of an own mix; refused while a ritual runs.
    Q_INVOKABLE void newComposition();
    void applyRhythmPreset(RhythmPreset preset);
    // The preset the current mix matches, if any.
    std::optional<RhythmPreset> activeRhythmPreset() const;

  signals:
    void musicalIntentChanged();
    // Something of the mode changed: one of the five signals below, or its title or summary.
    void modeChanged();
    void selectedModeChanged();
    void modeTuningChanged();
    void modeHeadphonesChanged();
    void modeConfiguredChanged();
    void modeTitleChanged();
    void modeSummaryChanged();
    // Every tick while a mode owns the sound; apart so that views showing the rest of the mode
    // are not read again each time.
    void modeElapsedChanged();

  private:
    // What the mode's properties read, taken before a change so that each property's signal
    // fires only when its value moved.
    struct ModeFacts {
        SoundMode mode;
        ModeTuning tuning;
        bool headphones;
        bool configured;
        QString title;
        QString summary;
    };
    ModeFacts modeFacts() const;
    void publishMode(const ModeFacts& before);
    // The goal, mood and sound that older saved settings hold: start-up derives a mode from them.
    void restoreBasicChoice();

    Session& session_;
    SettingsStore& store_;
    MusicalIntent musicalIntent_;
    SoundMode selectedMode_ = SoundMode::gather;
    ModeTuning modeTuning_;
    bool modeHeadphones_ = false;
    bool modeConfigured_ = false;
    double modeElapsed_ = 0.0;
    std::optional<Mix> modeSnapshot_;
    bool applyingMode_ = false;
    bool modeTransient_ = false;
    bool loadingMode_ = true;
    double lastModePersistence_ = 0.0;
    BasicGoal basicGoal_ = BasicGoal::focus;
    BasicMood basicMood_ = BasicMood::warm;
    std::optional<Mix> basicSnapshot_;
};

} // namespace selvo
