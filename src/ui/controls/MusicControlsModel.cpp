/*
 * Presents the session's music settings to QML and passes edits back. An edit goes to the session
 * or its modes controller; signals from the session side come back through changed, which runs
 * publish to fire the signal of each property that moved. Getters read one of two mixes:
 * effectiveMix for what is in force, mix for the listener's own settings. Apart from the
 * appearance, every edit made here is refused while a ritual is present.
 */
#include "ui/controls/MusicControlsModel.h"

#include "model/MusicAppearance.h"
#include "model/MusicScale.h"
#include "model/Numbers.h"
#include "session/ModesController.h"
#include "session/ProgrammesController.h"
#include "session/Session.h"
#include "ui/shell/AppearanceModel.h"

#include <QVariantMap>
#include <algorithm>
#include <cmath>
#include <limits>

namespace selvo {

namespace {

struct ThemeCard {
    const char* symbol;
    const char* description;
};

// Themes 0 to 6.
constexpr std::array<ThemeCard, 7> themeCards{{
    {"pianokeys", "Камерные клавиши, спокойные мелодические фразы и тёплые созвучия."},
    {"opticaldisc", "Мягкое пиано, свинг, подвижный бас и негромкий бит."},
    {"sparkles", "Объёмные созвучия, стеклянные ноты и медленно меняющееся пространство."},
    {"circle.grid.2x2", "Упругие короткие ноты, переплетающиеся мотивы и прозрачный бас."},
    {"moon.stars", "Тёмные аккорды, редкие мягкие ноты и долгое затухание без ударных."},
    {"sun.haze",
     "Синтезированные щипковые струны, глубокий бас и мягкий ветер без полевых записей."},
    {"sunrise", "Синтезированные колокольчики, воздушная гармония и спокойный бас."},
}};

const ThemeCard& cardOf(MusicTheme theme) {
    // The raw value is used unchecked as the row number, so a new theme needs its own row, in raw
    // value order.
    return themeCards[static_cast<std::size_t>(rawValue(theme))];
}

} // namespace

QString MusicControlsModel::themeSymbol(MusicTheme theme) {
    return QString::fromUtf8(cardOf(theme).symbol);
}

QString MusicControlsModel::themeDescription(MusicTheme theme) {
    return QString::fromUtf8(cardOf(theme).description);
}

QString MusicControlsModel::tempoTextFor(double tempo) {
    // These limits span the whole 64-bit range, so the text is not held to the 35 to 110 that
    // setTempo keeps; 64.9 reads "64 BPM".
    constexpr auto lo = std::numeric_limits<std::int64_t>::min();
    constexpr auto hi = std::numeric_limits<std::int64_t>::max();
    return QStringLiteral("%1 BPM").arg(saturatingTrunc(tempo, lo, hi, 0));
}

bool MusicControlsModel::drumNoteShownFor(int drumMode, MusicTheme theme) {
    return drumMode == 0 && (theme == MusicTheme::night || theme == MusicTheme::dawn);
}

MusicControlsModel::MusicControlsModel(Session& session, QObject* parent)
    : QObject(parent), session_(session) {
    // Each card is a child of this object, which deletes it. The pointers never change afterwards,
    // so cards can be a constant property.
    for (std::size_t i = 0; i < cards_.size(); ++i)
        cards_[i] = new LayerCardModel(session_, musicalSoundLayers[i], this);
    for (const auto signal : {&Session::mixChanged, &Session::drumDesignChanged,
                              &Session::appearanceSelectionChanged, &Session::appearanceKeyChanged})
        connect(&session_, signal, this, &MusicControlsModel::changed);
    // The lock depends on the programmes controller's ritual, so its signal has to reach changed
    // as well.
    connect(&session_.programmes(), &ProgrammesController::programmeChanged, this,
            &MusicControlsModel::changed);
}

QVariantList MusicControlsModel::themes() const {
    QVariantList out;
    for (const MusicTheme theme : allMusicThemes)
        out << QVariantMap{{QStringLiteral("title"), title(theme)},
                           {QStringLiteral("symbol"), themeSymbol(theme)},
                           {QStringLiteral("description"), themeDescription(theme)}};
    return out;
}

int MusicControlsModel::currentTheme() const {
    return rawValue(musicThemeOrKeys(session_.effectiveMix().theme));
}

QString MusicControlsModel::themeLabel() const {
    return QStringLiteral("Тема: ") + title(musicThemeOrKeys(session_.effectiveMix().theme));
}

bool MusicControlsModel::locked() const {
    return session_.programmes().ritual().has_value();
}

QStringList MusicControlsModel::appearanceChoices() const {
    QStringList out{QStringLiteral("Вслед за музыкой")};
    for (const MusicTheme theme : allMusicThemes)
        out << appearance(theme).atmosphere;
    return out;
}

int MusicControlsModel::appearanceIndex() const {
    // Selection -1 follows the music and lands on entry 0; a fixed theme 2 lands on entry 3.
    return session_.appearanceSelection() + 1;
}

QString MusicControlsModel::atmosphere() const {
    return appearanceForKey(session_.appearanceKey()).atmosphere;
}

QStringList MusicControlsModel::scaleTitles() const {
    QStringList out;
    for (const MusicScale scale : allMusicScales)
        out << title(scale);
    return out;
}

int MusicControlsModel::scaleIndex() const {
    // Reads the listener's mix while scaleDetail reads the effective one, so the marked scale and
    // the description can differ when the two mixes do.
    const auto scale = musicScaleFromRawValue(session_.mix().scale);
    return scale ? rawValue(*scale) : -1;
}

QString MusicControlsModel::scaleDetail() const {
    const auto scale = musicScaleFromRawValue(session_.effectiveMix().scale);
    return scale ? detail(*scale) : QString();
}

QStringList MusicControlsModel::tonicTitles() const {
    QStringList out{QStringLiteral("По теме")};
    for (const QString& name : tonicNames())
        out << name;
    return out;
}

int MusicControlsModel::tonicIndex() const {
    const int tonic = session_.mix().tonic;
    // Shifts past the leading "По теме" entry: -1 becomes 0 and 11 becomes 12. A tonic of 12 gives
    // -1, which matches no entry.
    return tonic >= -1 && tonic <= 11 ? tonic + 1 : -1;
}

double MusicControlsModel::tempo() const {
    return session_.mix().tempo;
}

bool MusicControlsModel::drumNoteShown() const {
    return drumNoteShownFor(session_.drumDesign().mode,
                            musicThemeOrKeys(session_.effectiveMix().theme));
}

QVariantList MusicControlsModel::cards() const {
    QVariantList out;
    for (LayerCardModel* card : cards_)
        out << QVariant::fromValue(card);
    return out;
}

void MusicControlsModel::chooseTheme(int theme) {
    const auto chosen = musicThemeFromRawValue(theme);
    if (!chosen || locked()) return;
    session_.modes().setMusicTheme(*chosen);
}

void MusicControlsModel::startLoFi() {
    if (locked()) return;
    session_.modes().startLoFiGenerator();
}

void MusicControlsModel::newComposition() {
    if (locked()) return;
    session_.modes().newComposition();
}

void MusicControlsModel::chooseAppearance(int index) {
    // The upper bound is inclusive because the extra first entry makes the list one longer than
    // the themes. There is no lock test, as the appearance stays editable during a ritual.
    if (index < 0 || index > int(allMusicThemes.size())) return;
    session_.setAppearanceSelection(index - 1);
}

void MusicControlsModel::chooseScale(int index) {
    // The index is stored as the scale's raw value, so scaleTitles has to list the scales in raw
    // value order.
    if (locked() || !musicScaleFromRawValue(index)) return;
    // Starts from the listener's mix, not the effective one, so that only the scale changes and no
    // other value in force is written into the listener's settings.
    Mix m = session_.mix();
    m.scale = index;
    session_.setMix(m);
}

void MusicControlsModel::chooseTonic(int index) {
    if (locked() || index < 0 || index > 12) return;
    Mix m = session_.mix();
    m.tonic = index - 1;
    session_.setMix(m);
}

void MusicControlsModel::setTempo(double tempo) {
    // NaN has to be stopped here: each comparison in std::clamp would be false and let it through.
    // Positive infinity passes this test and is held to 110.
    if (locked() || std::isnan(tempo)) return;
    Mix m = session_.mix();
    m.tempo = std::clamp(tempo, minimumTempo, maximumTempo);
    session_.setMix(m);
}

// A property with a notify signal needs a line here, or QML keeps showing its old value.
void MusicControlsModel::publish() {
    notifier_.update(this, &MusicControlsModel::currentThemeChanged,
                     &MusicControlsModel::currentTheme);
    notifier_.update(this, &MusicControlsModel::themeLabelChanged, &MusicControlsModel::themeLabel);
    notifier_.update(this, &MusicControlsModel::lockedChanged, &MusicControlsModel::locked);
    notifier_.update(this, &MusicControlsModel::appearanceIndexChanged,
                     &MusicControlsModel::appearanceIndex);
    notifier_.update(this, &MusicControlsModel::atmosphereChanged, &MusicControlsModel::atmosphere);
    notifier_.update(this, &MusicControlsModel::scaleIndexChanged, &MusicControlsModel::scaleIndex);
    notifier_.update(this, &MusicControlsModel::scaleDetailChanged,
                     &MusicControlsModel::scaleDetail);
    notifier_.update(this, &MusicControlsModel::tonicIndexChanged, &MusicControlsModel::tonicIndex);
    notifier_.update(this, &MusicControlsModel::tempoChanged, &MusicControlsModel::tempo);
    // Compared apart from the tempo, as a move from 64.2 to 64.7 changes the number but not the
    // text.
    notifier_.update(this, &MusicControlsModel::tempoTextChanged, &MusicControlsModel::tempoText);
    notifier_.update(this, &MusicControlsModel::drumNoteShownChanged,
                     &MusicControlsModel::drumNoteShown);
}

} // namespace selvo
