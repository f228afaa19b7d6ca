/*
 * Converts between a live Mix and a portable document, and between that document and JSON. Writing
 * goes through describing() and toJson(); reading goes through fromJson(), valid() and makeMix(),
 * in that order. fromJson() checks presence and types, while most ranges are left to valid().
 * Layer entries carry no names: their position, matched against allSoundLayers, says which layer
 * they describe, so that order is part of the format.
 */
#include "model/PortableMix.h"

#include "model/Json.h"
#include "model/MusicTheme.h"
#include "model/Numbers.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>
#include <limits>

namespace selvo {

namespace {

// Saturates instead of wrapping: 4294967301 becomes 2147483647, not 5. Values that passed valid()
// come through unchanged.
int narrowed(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

QString key(const char* k) {
    return QString::fromLatin1(k);
}

// Reads the nested parts and records the first failure through a borrowed error pointer, which may
// be null. Its methods return false on failure and may leave the target partly filled, so the
// caller has to drop the target then.
class Reader {
  public:
    explicit Reader(QString* error) : error_(error) {}

    bool fail(const QString& text) {
        if (error_) *error_ = text;
        return false;
    }
    // `where` is the prefix that locates the key, such as "composition: "; it is empty for keys at
    // the top level.
    bool wrong(const QString& where, const char* k) {
        return fail(
            QStringLiteral("%1ключ «%2» отсутствует или имеет неверный тип").arg(where, key(k)));
    }

    bool composition(const QJsonObject& o, PortableMix::Composition& c) {
        const QString where = QStringLiteral("composition: ");
        if (!json::readInt64(o, key("scale"), c.scale, json::Need::required))
            return wrong(where, "scale");
        if (!json::readInt64(o, key("tonic"), c.tonic, json::Need::required))
            return wrong(where, "tonic");
        if (!json::readInt64(o, key("seed"), c.seed, json::Need::required))
            return wrong(where, "seed");
        return true;
    }

    bool layers(const QJsonArray& a, std::vector<PortableMix::Layer>& out) {
        // Replaces whatever the vector held. The number of entries is not judged here; valid()
        // compares it with the number of sound layers.
        out.clear();
        out.reserve(static_cast<std::size_t>(a.size()));
        for (qsizetype i = 0; i < a.size(); ++i) {
            // The index counts from 0, so a message starting with "layers[2]: " is about the third
            // entry.
            const QString where = QStringLiteral("layers[%1]: ").arg(i);
            if (!a.at(i).isObject())
                return fail(where + QStringLiteral("слой должен быть объектом JSON"));
            const QJsonObject o = a.at(i).toObject();
            PortableMix::Layer layer;
            if (!json::readDouble(o, key("level"), layer.level, json::Need::required))
                return wrong(where, "level");
            if (!json::readDouble(o, key("complexity"), layer.complexity, json::Need::required))
                return wrong(where, "complexity");
            if (!json::readDouble(o, key("warmth"), layer.warmth, json::Need::required))
                return wrong(where, "warmth");
            out.push_back(layer);
        }
        return true;
    }

    bool retail(const QJsonObject& o, PortableMix::Retail& r) {
        const QString where = QStringLiteral("retail: ");
        if (!json::readString(o, key("preset"), r.preset, json::Need::required))
            return wrong(where, "preset");
        if (!json::readBool(o, key("daytimeAuto"), r.daytimeAuto, json::Need::required))
            return wrong(where, "daytimeAuto");
        return true;
    }

  private:
    QString* error_;
};

} // namespace

// A NaN tempo, balance or layer value fails, because isWithin() is false for it. The drums,
// station, retail and intent play no part in the result.
bool PortableMix::valid() const {
    if (schemaVersion != 1 || !musicThemeFromCaseName(theme)) return false;
    if (!isWithin(tempo, 35, 110) || !isWithin(balance, 0, 1)) return false;
    // The tonic may be -1 as well as the twelve keys 0 to 11. The seed's upper end is exclusive,
    // so 1048575 is the last one accepted.
    if (composition.scale < 0 || composition.scale > 9 || composition.tonic < -1 ||
        composition.tonic > 11 || composition.seed < 0 || composition.seed >= Mix::seedCount)
        return false;
    if (layers.size() != allSoundLayers.size()) return false;
    for (const Layer& layer : layers)
        if (!isWithin(layer.level, 0, 1) || !isWithin(layer.complexity, 0, 1) ||
            !isWithin(layer.warmth, 0, 1))
            return false;
    return true;
}

Mix PortableMix::makeMix() const {
    Mix m;
    const auto named = musicThemeFromCaseName(theme);
    // A name that matches no theme gives 0, which is keys.
    m.theme = named ? rawValue(*named) : 0;
    // Both limits matter for a document that was not validated: with too few entries the remaining
    // layers keep the defaults of Mix, and surplus entries are ignored.
    for (std::size_t i = 0; i < allSoundLayers.size() && i < layers.size(); ++i) {
        const SoundLayer soundLayer = allSoundLayers[i];
        const Layer& entry = layers[i];
        // A level that is not finite becomes 0, and one of 1.4 becomes 1.
        m.setLevel(soundLayer, clamp01Or(entry.level, 0.0));
        m.setShape(LayerShape{entry.complexity, entry.warmth}, soundLayer);
    }
    // A portable document carries no binaural or rhythm-mode setting.
    m.binaural = 0;
    m.carrier = 180;
    m.beat = 10;
    m.rhythmMode = 0;
    // The document has a single tempo, so both tempo fields of the mix receive it.
    m.bpm = tempo;
    m.tempo = tempo;
    m.scale = narrowed(composition.scale);
    m.tonic = narrowed(composition.tonic);
    m.seed = narrowed(composition.seed);
    return m;
}

PortableMix PortableMix::describing(const Mix& mix, double balance, const DrumDesign& drums) {
    PortableMix doc;
    // The result is a valid index for any number: 2.7 gives 2, and NaN or -3 gives 0. A number
    // above the range gives the last theme, so 9.3 ends as 6, where musicThemeOrKeys() would
    // choose keys.
    const auto number = saturatingTrunc(mix.theme, 0, allMusicThemes.size() - 1, 0);
    doc.theme = caseName(allMusicThemes[static_cast<std::size_t>(number)]);
    doc.tempo = mix.tempo;
    doc.balance = balance;
    doc.composition = {mix.scale, mix.tonic, mix.seed};
    for (SoundLayer layer : allSoundLayers) {
        const LayerShape shape = mix.shape(layer);
        // Appended in the order of allSoundLayers, which is the order makeMix() relies on.
        doc.layers.push_back({mix.level(layer), shape.complexity, shape.warmth});
    }
    // Only the drums are bounded here. Tempo, balance and composition are copied as they stand, so
    // a document made from an out-of-range mix can still fail valid().
    doc.drums = drums.bounded();
    return doc;
}

std::optional<PortableMix> PortableMix::fromJson(const QJsonValue& v, QString* error) {
    Reader r(error);
    const QString top;
    // The two lambdas adapt the reader's false to the empty optional this function returns, so
    // each check below fits in one return. Checks run in sequence, and the first failure is the
    // one reported.
    const auto missing = [&r, &top](const char* k) -> std::optional<PortableMix> {
        r.wrong(top, k);
        return std::nullopt;
    };
    const auto failed = [&r](const QString& text) -> std::optional<PortableMix> {
        r.fail(text);
        return std::nullopt;
    };
    if (!v.isObject()) return failed(QStringLiteral("документ микса должен быть объектом JSON"));
    const QJsonObject o = v.toObject();
    PortableMix doc;
    QJsonObject composition;
    QJsonArray layers;
    if (!json::readInt64(o, key("schemaVersion"), doc.schemaVersion, json::Need::required))
        return missing("schemaVersion");
    if (!json::readString(o, key("theme"), doc.theme, json::Need::required))
        return missing("theme");
    if (!json::readDouble(o, key("tempo"), doc.tempo, json::Need::required))
        return missing("tempo");
    if (!json::readDouble(o, key("balance"), doc.balance, json::Need::required))
        return missing("balance");
    if (!json::readObject(o, key("composition"), composition, json::Need::required))
        return missing("composition");
    if (!r.composition(composition, doc.composition)) return std::nullopt;
    if (!json::readArray(o, key("layers"), layers, json::Need::required)) return missing("layers");
    if (!r.layers(layers, doc.layers)) return std::nullopt;

    QString why;
    // The optional tells two failures apart: a malformed part makes readPart() fail with its own
    // reason in `why`, while an absent one leaves `design` empty and is reported as a missing key.
    std::optional<DrumDesign> design;
    if (!json::readPart(o, key("drums"), design, &why))
        return failed(QStringLiteral("drums: ") + why);
    if (!design) return missing("drums");
    doc.drums = *design;

    QJsonObject station;
    if (!json::readObject(o, key("station"), station)) return missing("station");
    // An absent station passes the read above, so this test is what keeps it unset. Without it an
    // empty object would be stored and later written out.
    if (o.value(key("station")).isObject()) doc.station = station;

    QJsonObject retailObject;
    if (!json::readObject(o, key("retail"), retailObject)) return missing("retail");
    if (o.value(key("retail")).isObject()) {
        // The part as a whole may be absent, but once it is an object both of its keys are
        // required.
        Retail retail;
        if (!r.retail(retailObject, retail)) return std::nullopt;
        doc.retail = retail;
    }

    // Read straight into the optional field, so an absent intent stays empty and is no error.
    if (!json::readPart(o, key("intent"), doc.intent, &why))
        return failed(QStringLiteral("intent: ") + why);
    return doc;
}

std::optional<QJsonObject> PortableMix::toJson() const {
    // The `this->` is required: the local variable has the member's name and is already in scope
    // inside its own initialiser.
    const auto composition = json::JsonWriter()
                                 .set(key("scale"), this->composition.scale)
                                 .set(key("tonic"), this->composition.tonic)
                                 .set(key("seed"), this->composition.seed)
                                 .object();
    const auto layerArray = json::arrayOf(layers, [](const Layer& layer) {
        return json::JsonWriter()
            .set(key("level"), layer.level)
            .set(key("complexity"), layer.complexity)
            .set(key("warmth"), layer.warmth)
            .object();
    });

    json::JsonWriter w;
    w.set(key("schemaVersion"), schemaVersion)
        .set(key("theme"), theme)
        .set(key("tempo"), tempo)
        .set(key("balance"), balance)
        .set(key("composition"), composition)
        .set(key("layers"), layerArray)
        .set(key("drums"), drums.toJson());
    // Optional parts are left out instead of being written as null, so a part that was unset is
    // also unset after reading the result back.
    if (station) w.set(key("station"), station);
    if (retail)
        w.set(key("retail"), json::JsonWriter()
                                 .set(key("preset"), retail->preset)
                                 .set(key("daytimeAuto"), retail->daytimeAuto)
                                 .object());
    if (intent) w.set(key("intent"), intent->toJson());
    // A number that is not finite, such as a NaN tempo, leaves no object to return, because JSON
    // cannot express it.
    return w.object();
}

} // namespace selvo
