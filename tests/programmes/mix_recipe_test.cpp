/*
 * Follows a mix recipe from export to file and back. Cleaning happens on the way out: forExport
 * trims and cuts the name and fills in missing values, and fileData refuses numbers that JSON
 * cannot hold. Reading is strict about the presence and type of the recipe's keys but does not
 * judge their values, so a recipe that was read may still hold an invalid mix. Failed reads return
 * an empty result and, where a string is passed in, an error text.
 */
#include "model/Text.h"
#include "programmes/MixRecipe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace selvo {
namespace {

Mix shapedMix() {
    Mix m;
    m.noise = 0.3;
    m.carrier = 212.5;
    m.theme = 5;
    m.tonic = 9;
    m.seed = 1048575;
    m.setShape(LayerShape{0.25, 0.8}, SoundLayer::melody);
    return m;
}

TEST(MixRecipe, ExportedRecordRoundTripsThroughTheFile) {
    // 0.3, 0.9 and the 0.8 in the shape have no exact binary form, so the recipes are equal only
    // if the file carries enough digits to restore the same doubles.
    const MixRecipe written = MixRecipe::forExport(QStringLiteral("Вечер"), shapedMix(), 0.3, 0.9);
    const auto bytes = written.fileData();
    ASSERT_TRUE(bytes);
    QString error;
    const auto read = MixRecipe::fromFileData(*bytes, &error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(*read, written);
    EXPECT_EQ(read->format, QStringLiteral("selvo.mix"));
    EXPECT_EQ(read->version, 1);
}

TEST(MixRecipe, FileIsPrettyWithSortedKeysFromBalanceToVersion) {
    const auto bytes = MixRecipe::forExport(QStringLiteral("a"), Mix{}, {}, {}).fileData();
    ASSERT_TRUE(bytes);
    const QString text = QString::fromUtf8(*bytes);
    EXPECT_TRUE(text.contains(QLatin1Char('\n')));
    const QStringList keys{"\"balance\"", "\"character\"", "\"format\"",
                           "\"mix\"",     "\"name\"",      "\"version\""};
    // Starting at -1 lets the same check catch a missing key: indexOf then returns -1, which is
    // not greater than any earlier position.
    qsizetype last = -1;
    for (const QString& key : keys) {
        // Top-level keys sit at the first indentation level.
        const qsizetype at = text.indexOf(QStringLiteral("\n    ") + key);
        ASSERT_GT(at, last) << key.toStdString();
        last = at;
    }
    const QJsonObject mix = QJsonDocument::fromJson(*bytes).object().value("mix").toObject();
    // The count covers the whole mix object, so adding or dropping a stored mix field means
    // changing this number.
    EXPECT_EQ(mix.size(), 28);
}

TEST(MixRecipe, ExportCleansTheNameAndFillsMissingValues) {
    struct Case {
        QString name;
        QString written;
    };
    // Trimming comes before the test for emptiness, so a name of blanks gets the default name just
    // as an empty one does.
    const Case cases[] = {
        {QStringLiteral("  Утро \n"), QStringLiteral("Утро")},
        {QStringLiteral(" \t\n "), QStringLiteral("Мой микс")},
        {QString(), QStringLiteral("Мой микс")},
        {QString(100, QLatin1Char('x')), QString(80, QLatin1Char('x'))},
    };
    for (const Case& c : cases) {
        const MixRecipe r = MixRecipe::forExport(c.name, Mix{}, {}, {});
        EXPECT_EQ(r.name, c.written) << c.name.toStdString();
        EXPECT_EQ(r.character, 0.5);
        EXPECT_EQ(r.balance, 0.5);
    }
}

TEST(MixRecipe, NameIsCutByUserPerceivedCharacters) {
    // A family emoji (seven code units joined) and an e with a combining accent each count once.
    const QString family = QString::fromUtf8("👨‍👩‍👧");
    const QString accented = QStringLiteral("e\u0301");
    for (const QString& unit : {family, accented}) {
        const QString name = unit.repeated(100);
        const MixRecipe r = MixRecipe::forExport(name, Mix{}, {}, {});
        EXPECT_EQ(graphemeCount(r.name), 80);
        // For the accented letter this keeps 160 code units. A limit of 80 code units would have
        // left 40 letters.
        EXPECT_EQ(r.name, unit.repeated(80));
    }
}

TEST(MixRecipe, EveryKeyIsRequiredWithItsType) {
    const auto full = MixRecipe::forExport(QStringLiteral("n"), Mix{}, 0.2, 0.4).toJson();
    ASSERT_TRUE(full);
    // The untouched record must be readable first, or the failures below would say nothing about
    // the removed key.
    ASSERT_TRUE(MixRecipe::fromJson(*full));
    for (const char* key : {"format", "version", "name", "mix", "character", "balance"}) {
        QJsonObject o = *full;
        o.remove(QString::fromLatin1(key));
        QString error;
        EXPECT_FALSE(MixRecipe::fromJson(o, &error)) << key;
        EXPECT_FALSE(error.isEmpty());
    }
    struct Wrong {
        const char* key;
        QJsonValue value;
    };
    // Nothing is converted: a number written as text is refused, and so is a version with a
    // fraction.
    const Wrong wrong[] = {
        {"version", 1.5},      {"version", "1"}, {"character", "0.5"},
        {"balance", true},     {"name", 3},      {"format", QJsonValue::Null},
        {"mix", QJsonArray{}},
    };
    for (const Wrong& w : wrong) {
        QJsonObject o = *full;
        o.insert(QString::fromLatin1(w.key), w.value);
        EXPECT_FALSE(MixRecipe::fromJson(o)) << w.key;
    }
}

TEST(MixRecipe, ReadingNeitherValidatesNorClampsAndIgnoresOtherKeys) {
    QJsonObject o = *MixRecipe::forExport(QStringLiteral("n"), Mix{}, {}, {}).toJson();
    o.insert("version", 7);
    o.insert("character", 4.5);
    o.insert("extra", "kept out");
    QJsonObject mix = o.value("mix").toObject();
    mix.insert("carrier", 9000);
    // toObject returned a copy, so the changed mix has to be put back into the record.
    o.insert("mix", mix);
    const auto r = MixRecipe::fromJson(o);
    ASSERT_TRUE(r);
    // An unfamiliar version is passed on as read, so whoever reads a recipe has to check the
    // version and the mix before using them.
    EXPECT_EQ(r->version, 7);
    EXPECT_EQ(r->character, 4.5);
    EXPECT_EQ(r->mix.carrier, 9000);
    EXPECT_FALSE(r->mix.isValid());
}

TEST(MixRecipe, NonFiniteValuesWriteNothing) {
    MixRecipe r = MixRecipe::forExport(QStringLiteral("n"), Mix{}, {}, {});
    r.balance = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(r.fileData());
    // Balance is made finite again so that the second refusal can come only from the mix.
    r.balance = 0.5;
    r.mix.beat = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(r.fileData());
}

TEST(MixRecipe, FileThatIsNotAnObjectFails) {
    for (const char* text : {"", "[]", "{", "\"selvo.mix\"", "null"}) {
        QString error;
        EXPECT_FALSE(MixRecipe::fromFileData(QByteArray(text), &error)) << text;
        EXPECT_FALSE(error.isEmpty());
    }
}

} // namespace
} // namespace selvo
