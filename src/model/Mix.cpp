/*
 * Reads, writes, checks, edits and blends the full description of a sound. Tables of member
 * pointers tie layers and JSON keys to fields, and the level, shape and JSON code works through
 * them. Reading and writing leave out-of-range values as they are, and isValid judges them
 * afterwards. The version of the shapes decides where the noise warmth comes from, so code that
 * needs the effective value goes through shape(), while storedShape() gives the raw field.
 */
#include "model/Mix.h"

#include "model/Json.h"
#include "model/Numbers.h"

#include <array>
#include <cmath>
#include <utility>

namespace selvo {

namespace {

using RealField = double Mix::*;
using ShapeField = LayerShape Mix::*;

// Level and shape field of each layer, in layer order.
constexpr std::array<RealField, 8> levelFields{&Mix::noise,  &Mix::rain, &Mix::ocean, &Mix::pad,
                                               &Mix::melody, &Mix::bass, &Mix::drums, &Mix::pulse};
// Indexed by slot(), like levelFields and shapeKeys, so the three tables must keep one layer
// order. Swapping two entries here alone would give a layer the shape of another.
constexpr std::array<ShapeField, 8> shapeFields{
    &Mix::noiseShape,  &Mix::rainShape, &Mix::oceanShape, &Mix::padShape,
    &Mix::melodyShape, &Mix::bassShape, &Mix::drumsShape, &Mix::pulseShape};
constexpr std::array<const char*, 8> shapeKeys{"noiseShape", "rainShape",   "oceanShape",
                                               "padShape",   "melodyShape", "bassShape",
                                               "drumsShape", "pulseShape"};

// The sixteen real keys, in the order they are read and written.
constexpr std::array<std::pair<const char*, RealField>, 16> realKeys{{
    {"noise", &Mix::noise},
    {"rain", &Mix::rain},
    {"ocean", &Mix::ocean},
    {"pad", &Mix::pad},
    {"binaural", &Mix::binaural},
    {"pulse", &Mix::pulse},
    {"carrier", &Mix::carrier},
    {"beat", &Mix::beat},
    {"bpm", &Mix::bpm},
    {"brightness", &Mix::brightness},
    {"melody", &Mix::melody},
    {"bass", &Mix::bass},
    {"drums", &Mix::drums},
    {"tempo", &Mix::tempo},
    {"theme", &Mix::theme},
    {"rhythmMode", &Mix::rhythmMode},
}};

// shapeVersion is in this table, so it is read with the other integers, after fromJson has made
// its own guess.
constexpr std::array<std::pair<const char*, int Mix::*>, 4> intKeys{{
    {"scale", &Mix::scale},
    {"tonic", &Mix::tonic},
    {"seed", &Mix::seed},
    {"shapeVersion", &Mix::shapeVersion},
}};

std::size_t slot(SoundLayer layer) {
    return static_cast<std::size_t>(layerIndex(layer));
}

bool isWholeIn(double v, double lo, double hi) {
    // 3.0 equals its floor and passes; 3.5 does not.
    return isWithin(v, lo, hi) && v == std::floor(v);
}

// Older mixes had no theme: three known presets are recognised by exact values and given the
// theme they were made for. The first match wins.
void migrateLegacyTheme(Mix& m) {
    // Exact comparison works because 0.65 read from JSON gives the same double as the literal. A
    // match overwrites tempo, bass and melody even where the file held its own values.
    if (m.noise == 0.65 && m.pad == 0.1) {
        m.theme = 4;
        m.tempo = 40;
        m.bass = 0.1;
        m.melody = 0.08;
    } else if (m.noise == 0.12 && m.pad == 0.7) {
        m.theme = 1;
        m.tempo = 78;
        m.bass = 0.35;
        m.melody = 0.55;
        m.drums = 0.25;
    } else if (m.ocean == 0.6) {
        m.theme = 2;
        m.tempo = 58;
        m.bass = 0.18;
        m.melody = 0.25;
    }
}

} // namespace

double Mix::level(SoundLayer layer) const {
    return this->*levelFields[slot(layer)];
}

void Mix::setLevel(SoundLayer layer, double value) {
    this->*levelFields[slot(layer)] = value;
}

const LayerShape& Mix::storedShape(SoundLayer layer) const {
    return this->*shapeFields[slot(layer)];
}

LayerShape& Mix::storedShape(SoundLayer layer) {
    return this->*shapeFields[slot(layer)];
}

double Mix::noiseWarmth() const {
    // A legacy brightness of 0.25 reads as warmth 0.75.
    return isLegacy() ? 1.0 - brightness : noiseShape.warmth;
}

LayerShape Mix::shape(SoundLayer layer) const {
    LayerShape s = storedShape(layer);
    // Only the warmth is replaced; the noise complexity comes from the stored field on legacy
    // mixes too.
    if (layer == SoundLayer::noise) s.warmth = noiseWarmth();
    return s;
}

void Mix::setShape(const LayerShape& shape, SoundLayer layer) {
    // This must come before shapeVersion becomes 1, because from then on the stored warmth counts.
    // Without it, setting the rain shape on a legacy mix could change the noise warmth as well.
    if (isLegacy()) noiseShape.warmth = 1.0 - brightness;
    const LayerShape clean = shape.cleaned();
    storedShape(layer) = clean;
    if (layer == SoundLayer::noise) brightness = 1.0 - clean.warmth;
    shapeVersion = 1;
}

bool Mix::isValid() const {
    for (double v : {noise, rain, ocean, pad, binaural, pulse, brightness, melody, bass, drums})
        if (!isWithin(v, 0, 1)) return false;
    if (!isWithin(carrier, 80, 400) || !isWithin(beat, 0.5, 40) || !isWithin(bpm, 30, 220) ||
        !isWithin(tempo, 35, 110))
        return false;
    if (!isWholeIn(theme, 0, 6) || !(rhythmMode == 0 || rhythmMode == 1)) return false;
    // Going through shape() judges the warmth that is in effect, so a stored noise warmth that a
    // legacy mix ignores cannot make it invalid.
    for (SoundLayer layer : allSoundLayers) {
        const LayerShape s = shape(layer);
        if (!isWithin(s.complexity, 0, 1) || !isWithin(s.warmth, 0, 1)) return false;
    }
    // A negative shapeVersion counts as legacy in isLegacy() but is refused here.
    return scale >= 0 && scale <= 9 && tonic >= -1 && tonic <= 11 && seed >= 0 &&
           seed < seedCount && (shapeVersion == 0 || shapeVersion == 1);
}

Mix Mix::interpolate(const Mix& from, const Mix& to, double progress) {
    const double t = progress >= 0 ? std::fmin(progress, 1.0) : 0.0; // NaN gives 0
    // Starting from a copy of `to` means that fields not blended below come from it even at
    // progress 0, where the levels are still those of `from`.
    Mix m = to;
    for (RealField f :
         {&Mix::noise, &Mix::rain, &Mix::ocean, &Mix::pad, &Mix::binaural, &Mix::pulse,
          &Mix::carrier, &Mix::beat, &Mix::bpm, &Mix::melody, &Mix::bass, &Mix::drums, &Mix::tempo})
        m.*f = lerpExact(from.*f, to.*f, t);
    // Reading both sides through shape() lets a legacy mix blend with a newer one by effective
    // warmth. Brightness 0.25 on a legacy side and a stored warmth of 0.25 on the other meet
    // halfway at 0.5.
    for (SoundLayer layer : allSoundLayers) {
        const LayerShape a = from.shape(layer);
        const LayerShape b = to.shape(layer);
        m.storedShape(layer) =
            LayerShape{lerpExact(a.complexity, b.complexity, t), lerpExact(a.warmth, b.warmth, t)}
                .cleaned();
    }
    // Brightness follows the blended warmth, so the result reads the same noise warmth whether the
    // next line marks it legacy or not.
    m.brightness = 1.0 - m.noiseShape.warmth;
    m.shapeVersion = from.shapeVersion >= 1 && to.shapeVersion >= 1 ? 1 : 0;
    return m;
}

std::optional<Mix> Mix::fromJson(const QJsonValue& v, QString* error) {
    auto fail = [error](const QString& text) -> std::optional<Mix> {
        if (error) *error = text;
        return std::nullopt;
    };
    auto wrongType = [&fail](const char* key) {
        return fail(
            QStringLiteral("у ключа «%1» неверный тип значения").arg(QString::fromLatin1(key)));
    };
    if (!v.isObject()) return fail(QStringLiteral("микс должен быть объектом JSON"));
    const QJsonObject o = v.toObject();
    Mix m;

    // The reals are read first because an absent noise shape is derived from the brightness
    // further down.
    for (const auto& [key, field] : realKeys)
        if (!json::readDouble(o, QString::fromLatin1(key), m.*field)) return wrongType(key);

    for (SoundLayer layer : allSoundLayers) {
        const QString key = QString::fromLatin1(shapeKeys[slot(layer)]);
        std::optional<LayerShape> shape;
        QString why;
        if (!json::readPart(o, key, shape, &why))
            return fail(QStringLiteral("ключ «%1»: %2").arg(key, why));
        if (shape)
            m.storedShape(layer) = *shape;
        else if (layer == SoundLayer::noise) // an absent noise shape follows the brightness
            m.noiseShape = {0.0, 1.0 - m.brightness};
    }

    // Files written before shapes carried a version are authoritative once they hold the
    // melody shape, the first one ever written.
    m.shapeVersion = o.contains(QStringLiteral("melodyShape")) ? 1 : 0;
    // Reading the integers after the guess above gives a version stored in the file the last word.
    for (const auto& [key, field] : intKeys)
        if (!json::readInt(o, QString::fromLatin1(key), m.*field)) return wrongType(key);

    // contains() is also true for a null value, so an explicit null theme keeps the default and
    // skips the migration.
    if (!o.contains(QStringLiteral("theme"))) migrateLegacyTheme(m);
    return m;
}

std::optional<QJsonObject> Mix::toJson() const {
    json::JsonWriter w;
    for (const auto& [key, field] : realKeys)
        w.set(QString::fromLatin1(key), this->*field);
    // The stored field is written, not the effective shape. Brightness and shapeVersion are
    // written too, so a legacy mix still derives its noise warmth after being read back.
    for (SoundLayer layer : allSoundLayers)
        w.set(QString::fromLatin1(shapeKeys[slot(layer)]), storedShape(layer).toJson());
    for (const auto& [key, field] : intKeys)
        w.set(QString::fromLatin1(key), this->*field);
    return w.object();
}

} // namespace selvo
