/*
 * Turns a mix package into file bytes and back, and picks what an import installs. Decoding and
 * validity are separate steps: fromJson checks keys and types, valid checks ranges, and read needs
 * both. read tries the package form first and the bare portable form second, wrapping the latter
 * into a package. data runs the other way, from valid through toJson to indented text.
 */
#include "station/StationMixPackage.h"

#include "model/Json.h"
#include "model/Numbers.h"
#include "model/Text.h"

namespace selvo {

namespace {

using json::Need;

// A portable mix whose embedded station settings decode too: a reader never keeps a part that
// its own decoder refuses.
std::optional<PortableMix> decodePortable(const QJsonValue& v, QString* error) {
    auto portable = PortableMix::fromJson(v, error);
    // The portable mix carries its station as undecoded JSON, so it is decoded here only as a test
    // and the result is dropped; read decodes it again when it wraps.
    if (portable && portable->station && !StationSettings::fromJson(*portable->station, error)) {
        if (error) *error = QStringLiteral("station: ") + *error;
        return std::nullopt;
    }
    return portable;
}

MixFileError unreadable(const QString& why) {
    return {MixFileError::Kind::unreadable,
            QStringLiteral("Файл не является поддерживаемым миксом Selvo: %1.").arg(why)};
}

} // namespace

bool StationMixPackage::valid() const {
    // The limit counts the untrimmed name: 79 letters with a space at each end make 81 characters
    // and are refused.
    return format == formatTag() && version == currentVersion && !name.trimmed().isEmpty() &&
           graphemeCount(name) <= nameLimit && mix.isValid() && isUnit(character) &&
           isUnit(balance);
}

MixFileResult<QByteArray> StationMixPackage::data() const {
    if (!valid()) return MixFileError::invalid();
    const auto bytes = json::pretty(toJson());
    // valid leaves the optional parts untested, so a non-finite number in one of them, such as the
    // station's volume, first shows up here.
    if (!bytes)
        return MixFileError{MixFileError::Kind::unwritable,
                            QStringLiteral("В миксе есть число, которое нельзя записать в файл.")};
    return *bytes;
}

MixFileResult<StationMixPackage> StationMixPackage::read(const QByteArray& bytes) {
    if (bytes.isEmpty() || bytes.size() > maxFileSize) return MixFileError::invalid();

    const auto root = json::parseObject(bytes);
    if (!root)
        return MixFileError{MixFileError::Kind::unreadable,
                            QStringLiteral("Файл не является документом JSON.")};

    // No error is taken from this attempt: a package that fails to decode or is out of range falls
    // through, and any reason reported comes from the portable decoder.
    if (const auto package = fromJson(*root); package && package->valid()) {
        // A valid package with a broken portable copy is refused, not tried as a bare one.
        if (!package->portableMix || package->portableMix->valid()) return *package;
        return MixFileError::invalid();
    }

    QString why;
    const auto portable = decodePortable(*root, &why);
    if (!portable) return unreadable(why);
    if (!portable->valid()) return MixFileError::invalid();

    StationMixPackage p;
    p.name = importedName();
    p.mix = portable->makeMix();
    // The portable form has no character of its own: the melody's complexity stands in for it.
    p.character = p.mix.melodyShape.complexity;
    p.balance = portable->balance;
    p.drumDesign = portable->drums;
    // This decode repeats the one that decodePortable passed, so it gives a value; without a
    // station the field stays empty instead of holding defaults.
    if (portable->station) p.station = StationSettings::fromJson(*portable->station);
    p.intent = portable->intent;
    p.portableMix = *portable;
    return p;
}

StationSettings StationMixPackage::importedStationSettings() const {
    // A station set by code may not have been normalized, hence the call here. Both flags then go
    // off; the scheduler speaks on its own only when both are on.
    StationSettings s = station.value_or(StationSettings{}).normalized();
    s.enabled = false;
    s.voiceEnabled = false;
    return s;
}

DrumDesign StationMixPackage::importedDrumDesign() const {
    return drumDesign.value_or(DrumDesign{});
}

MusicalIntent StationMixPackage::importedIntent() const {
    if (intent) return *intent;
    if (portableMix && portableMix->intent) return *portableMix->intent;
    return MusicalIntent{};
}

std::optional<StationMixPackage> StationMixPackage::fromJson(const QJsonValue& v, QString* error) {
    const auto fail = [error](const QString& why) -> std::optional<StationMixPackage> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!v.isObject()) return fail(QStringLiteral("пакет микса должен быть объектом JSON"));
    const QJsonObject o = v.toObject();

    StationMixPackage p;
    if (!json::readString(o, "format", p.format, Need::required) ||
        !json::readInt64(o, "version", p.version, Need::required) ||
        !json::readString(o, "name", p.name, Need::required) ||
        !json::readDouble(o, "character", p.character, Need::required) ||
        !json::readDouble(o, "balance", p.balance, Need::required))
        return fail(QStringLiteral("ключи «format», «version», «name», «character» и «balance» "
                                   "обязательны и должны иметь верный тип"));

    QString why;
    std::optional<Mix> mix;
    // readPart also succeeds when the key is absent or null, leaving the optional empty, so the
    // required mix needs its own test after this.
    if (!json::readPart(o, "mix", mix, &why)) return fail(QStringLiteral("mix: ") + why);
    if (!mix) return fail(QStringLiteral("ключ «mix» отсутствует"));
    p.mix = *mix;

    if (!json::readPart(o, "drumDesign", p.drumDesign, &why))
        return fail(QStringLiteral("drumDesign: ") + why);
    if (!json::readPart(o, "station", p.station, &why))
        return fail(QStringLiteral("station: ") + why);
    // Passing decodePortable makes a bad station inside the portable copy reject the whole
    // package.
    if (!json::readPart(o, "portableMix", p.portableMix, &why, decodePortable))
        return fail(QStringLiteral("portableMix: ") + why);
    if (!json::readPart(o, "intent", p.intent, &why)) return fail(QStringLiteral("intent: ") + why);
    return p;
}

std::optional<QJsonObject> StationMixPackage::toJson() const {
    json::JsonWriter w;
    w.set("format", format)
        .set("version", version)
        .set("name", name)
        .set("mix", mix.toJson())
        .set("character", character)
        .set("balance", balance);
    if (drumDesign) w.set("drumDesign", drumDesign->toJson());
    if (station) w.set("station", station->toJson());
    if (portableMix) w.set("portableMix", portableMix->toJson());
    if (intent) w.set("intent", intent->toJson());
    return w.object();
}

} // namespace selvo
