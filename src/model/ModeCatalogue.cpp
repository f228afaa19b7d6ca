/*
 * Turns the JSON text of a mode catalogue into ModeCatalogData and serves the embedded catalogue
 * to the program. Decoding has two stages: the first reads the members by type, mode by mode, and
 * the second checks ranges and that each sound mode has an entry. One Reader carries the caller's
 * error pointer through both, and decoding stops at the first failure, so the message names the
 * first problem met. Lookups by mode and the stepping of seeds work on the finished data and lean
 * on what the second stage has established.
 */
#include "model/ModeCatalogue.h"

#include "model/BuiltInDocument.h"
#include "model/Json.h"
#include "model/Mix.h"
#include "model/MusicScale.h"
#include "model/MusicTheme.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace selvo {

namespace {

// The largest note number a tonic may reach: MIDI's highest note.
constexpr int highestNote = 127;

// Records the first reason a decode failed; every reader below returns false after it.
class Reader {
  public:
    explicit Reader(QString* error) : error_(error) {}

    // The result is always false, so a reader can report and leave in a single return statement.
    bool fail(const QString& why) {
        if (error_) *error_ = why;
        return false;
    }

    // `where` only opens the message, for example «режим 3», and plays no part in the lookup. A
    // number that is not finite gets its own message, apart from a wrong type.
    bool real(const QJsonObject& o, const char* key, double& out, const QString& where) {
        if (!json::readDouble(o, QString::fromLatin1(key), out, json::Need::required))
            return fail(QStringLiteral("%1: «%2» должно быть числом").arg(where, key));
        if (!std::isfinite(out)) return fail(QStringLiteral("%1: «%2» не конечно").arg(where, key));
        return true;
    }

    bool integer(const QJsonObject& o, const char* key, int& out, const QString& where) {
        if (!json::readInt(o, QString::fromLatin1(key), out, json::Need::required))
            return fail(QStringLiteral("%1: «%2» должно быть целым числом").arg(where, key));
        return true;
    }

    // The seed members are 64 bits wide, so a seedModulus too large for an int can still reach
    // checkUsable and be refused there for its range.
    bool integer64(const QJsonObject& o, const char* key, std::int64_t& out, const QString& where) {
        if (!json::readInt64(o, QString::fromLatin1(key), out, json::Need::required))
            return fail(QStringLiteral("%1: «%2» должно быть целым числом").arg(where, key));
        return true;
    }

    bool text(const QJsonObject& o, const char* key, QString& out, const QString& where) {
        if (!json::readString(o, QString::fromLatin1(key), out, json::Need::required))
            return fail(QStringLiteral("%1: «%2» должно быть строкой").arg(where, key));
        return true;
    }

    bool object(const QJsonObject& o, const char* key, QJsonObject& out, const QString& where) {
        if (!json::readObject(o, QString::fromLatin1(key), out, json::Need::required))
            return fail(QStringLiteral("%1: «%2» должно быть объектом").arg(where, key));
        return true;
    }

    bool array(const QJsonObject& o, const char* key, QJsonArray& out, const QString& where) {
        if (!json::readArray(o, QString::fromLatin1(key), out, json::Need::required))
            return fail(QStringLiteral("%1: «%2» должно быть списком").arg(where, key));
        return true;
    }

    // An object of named reals: every value, known or not, must be a finite number; the
    // known names fill `fields`, a missing one with 0.
    bool realFields(const QJsonObject& o, const char* key,
                    std::initializer_list<std::pair<const char*, double*>> fields,
                    const QString& where) {
        QJsonObject m;
        if (!object(o, key, m, where)) return false;
        // The loop runs over what the object holds, not over `fields`, so a bad value under an
        // unknown name fails too.
        for (auto it = m.begin(); it != m.end(); ++it) {
            const auto v = json::toDouble(it.value());
            if (!v || !std::isfinite(*v))
                return fail(
                    QStringLiteral("%1: «%2».«%3» должно быть числом").arg(where, key, it.key()));
        }
        // Whatever is present has already passed as a finite number, so the 0.0 fallback applies
        // only to a missing name.
        for (const auto& [name, field] : fields)
            *field = m.value(QLatin1String(name)).toDouble(0.0);
        return true;
    }

  private:
    QString* error_;
};

bool decodeFrame(Reader& r, const QJsonValue& v, ModeFrame& f, const QString& where) {
    if (!v.isObject())
        return r.fail(where + QStringLiteral(": ключевой кадр должен быть объектом"));
    const QJsonObject o = v.toObject();
    // The chain of && stops at the first failed read, so no later read can replace its message.
    return r.real(o, "at", f.at, where) && r.real(o, "tempo", f.tempo, where) &&
           r.real(o, "melody", f.melody, where) && r.real(o, "pad", f.pad, where) &&
           r.real(o, "motion", f.motion, where) && r.real(o, "beat", f.beat, where);
}

bool decodeMode(Reader& r, const QJsonValue& v, ModeData& m, const QString& where) {
    if (!v.isObject()) return r.fail(where + QStringLiteral(": режим должен быть объектом"));
    const QJsonObject o = v.toObject();
    // The id comes first, but it is not yet known to be readable, so these messages name the mode
    // only by the position in `where`.
    if (!(r.text(o, "id", m.id, where) && r.text(o, "title", m.title, where) &&
          r.text(o, "detail", m.detail, where) && r.text(o, "icon", m.icon, where) &&
          r.text(o, "category", m.category, where) && r.integer(o, "theme", m.theme, where) &&
          r.integer(o, "scale", m.scale, where) && r.real(o, "tempo", m.tempo, where) &&
          r.real(o, "drumsMax", m.drumsMax, where) && r.real(o, "pulseMax", m.pulseMax, where) &&
          r.real(o, "duration", m.duration, where)))
        return false;
    // From here on the messages carry the id as well as the position.
    const QString at = where + QStringLiteral(" «") + m.id + QStringLiteral("»");

    QJsonArray tonics;
    if (!r.array(o, "tonics", tonics, at)) return false;
    for (const QJsonValue& t : tonics) {
        const auto tonic = json::toInt(t);
        if (!tonic) return r.fail(at + QStringLiteral(": тоника должна быть целым числом"));
        // Tonics and keyframes are appended, so `m` must arrive with empty lists; decode passes a
        // new ModeData for each entry.
        m.tonics.push_back(*tonic);
    }

    if (!(r.realFields(
              o, "levels",
              {{"pad", &m.levels.pad}, {"melody", &m.levels.melody}, {"bass", &m.levels.bass}},
              at) &&
          r.realFields(o, "natureMax",
                       {{"noise", &m.natureMax.noise},
                        {"rain", &m.natureMax.rain},
                        {"ocean", &m.natureMax.ocean}},
                       at)))
        return false;

    QString why;
    // A missing key arrives as an undefined value, which ModeTuning::fromJson has to judge. Its
    // reason goes into `why` first, so that the name of the mode can be put in front.
    const auto tuning = ModeTuning::fromJson(o.value(QStringLiteral("defaultTuning")), &why);
    if (!tuning) return r.fail(at + QStringLiteral(": ") + why);
    m.defaultTuning = *tuning;

    QJsonArray frames;
    // The key is required even for a mode without an arc, which gives an empty list.
    if (!r.array(o, "keyframes", frames, at)) return false;
    for (const QJsonValue& f : frames) {
        ModeFrame frame;
        if (!decodeFrame(r, f, frame, at)) return false;
        m.keyframes.push_back(frame);
    }
    return true;
}

// What the recipe and the session rely on beyond the JSON types.
bool checkUsable(Reader& r, const ModeCatalogData& c) {
    // The highest seed is seedModulus - 1, and Mix::isValid wants seeds below Mix::seedCount, so a
    // modulus equal to seedCount is the largest that fits.
    if (c.seedModulus < 1 || c.seedModulus > Mix::seedCount)
        return r.fail(QStringLiteral("«seedModulus» вне 1…%1").arg(Mix::seedCount));
    // nextSeed would treat a negative step as 0 and the seed would stay where it is, so such a
    // catalogue is refused here.
    if (c.seedStep < 0) return r.fail(QStringLiteral("«seedStep» отрицателен"));
    // The highest tonic is 11, so the octave may reach 127 - 11 = 116, and 116 + 11 gives exactly
    // the highest note.
    if (c.binaural.carrierMidiOctave < 0 || c.binaural.carrierMidiOctave > highestNote - 11)
        return r.fail(QStringLiteral("«carrierMidiOctave» вне 0…%1").arg(highestNote - 11));
    for (const ModeData& m : c.modes) {
        const QString at = QStringLiteral("режим «") + m.id + QStringLiteral("»");
        if (!musicThemeFromRawValue(m.theme))
            return r.fail(at + QStringLiteral(": нет такой музыкальной темы"));
        if (!musicScaleFromRawValue(m.scale))
            return r.fail(at + QStringLiteral(": нет такого лада"));
        // ModeRecipe::mix takes a remainder by the size of this list and stops the program when it
        // is empty, so the catalogue is refused before it gets that far.
        if (m.tonics.empty()) return r.fail(at + QStringLiteral(": пустой список тоник"));
        for (int t : m.tonics)
            if (t < 0 || t > 11) return r.fail(at + QStringLiteral(": тоника вне 0…11"));
    }
    // The loop goes over the sound modes, not the entries, so an entry with an unknown id is
    // accepted, and of two entries with the same id find() uses the first.
    for (SoundMode mode : allSoundModes)
        if (!c.find(mode))
            return r.fail(QStringLiteral("нет режима «") + rawValue(mode) + QStringLiteral("»"));
    return true;
}

ModeCatalogData loadBuiltIn() {
    // The embedded text goes through the same decode as any other, so it has to pass checkUsable
    // as well.
    return decodeBuiltInDocument<ModeCatalogData>(
        QStringLiteral(":/selvo/modes.json"), "model/ModeCatalogue: встроенный каталог режимов",
        [](const QByteArray& bytes, QString* why) { return ModeCatalog::decode(bytes, why); });
}

} // namespace

// The pointer leads into `modes`, so it holds only while that vector is neither changed nor
// destroyed.
const ModeData* ModeCatalogData::find(SoundMode mode) const {
    const QString id = rawValue(mode);
    for (const ModeData& m : modes)
        if (m.id == id) return &m;
    return nullptr;
}

std::int64_t ModeCatalogData::nextSeed(std::int64_t seed) const {
    // Both terms lie in 0 to seedModulus - 1 before the sum, so nothing can overflow.
    const std::int64_t m = std::max<std::int64_t>(seedModulus, 1);
    // std::clamp needs an upper bound that is not below 0, and the remainders below need a divisor
    // other than 0; a modulus of at least 1 gives both.
    const std::int64_t current = std::clamp<std::int64_t>(seed, 0, m - 1);
    const std::int64_t step = std::max<std::int64_t>(seedStep, 0) % m;
    // With modulus 100 and step 30, seed 90 moves to 120 and wraps to 20, while seed 500 is first
    // clamped to 99 and ends at 29.
    return (current + step) % m;
}

std::optional<ModeCatalogData> ModeCatalog::decode(const QByteArray& text, QString* error) {
    Reader r(error);
    const auto root = json::parseObject(text);
    if (!root) {
        r.fail(QStringLiteral("текст не является объектом JSON"));
        return std::nullopt;
    }
    // The catalogue is built in a local value, so a failure at any later step returns nullopt and
    // no partial data.
    ModeCatalogData c;
    const QString top = QStringLiteral("каталог");
    QJsonArray modes;
    QJsonObject stereo;
    if (!(r.array(*root, "modes", modes, top) && r.object(*root, "binaural", stereo, top) &&
          r.integer64(*root, "seedModulus", c.seedModulus, top) &&
          r.integer64(*root, "seedStep", c.seedStep, top)))
        return std::nullopt;
    const QString bin = QStringLiteral("«binaural»");
    if (!(r.real(stereo, "level", c.binaural.level, bin) &&
          r.real(stereo, "beat", c.binaural.beat, bin) &&
          r.integer(stereo, "carrierMidiOctave", c.binaural.carrierMidiOctave, bin)))
        return std::nullopt;
    for (qsizetype i = 0; i < modes.size(); ++i) {
        ModeData m;
        // Positions in messages count from 1, so the first entry is «режим 1».
        if (!decodeMode(r, modes.at(i), m, QStringLiteral("режим %1").arg(i + 1)))
            return std::nullopt;
        c.modes.push_back(std::move(m));
    }
    // This runs last because it needs the complete list of modes and the seed and binaural values
    // together.
    if (!checkUsable(r, c)) return std::nullopt;
    return c;
}

const ModeCatalogData& ModeCatalog::data() {
    // A function-local static is initialised exactly once, also under concurrent first calls.
    static const ModeCatalogData catalog = loadBuiltIn();
    // The catalogue is const and static, so pointers from find() and references from modeData()
    // into it stay valid while the program runs.
    return catalog;
}

const ModeData& modeData(SoundMode mode) {
    // The decoder refuses a catalogue without an entry for every mode.
    return *ModeCatalog::data().find(mode);
}

} // namespace selvo
