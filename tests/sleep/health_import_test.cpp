// The health export reader: which records it takes, how it reads their dates, its limits, and
// what a hostile document gets (no external entity read, expansion bounded).
#include "sleep/HealthSleepParser.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QUrl>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

namespace selvo {
namespace {

constexpr const char* sleepType = "HKCategoryTypeIdentifierSleepAnalysis";
constexpr const char* deepValue = "HKCategoryValueSleepAnalysisAsleepDeep";

// The head of an export: an internal DTD with attribute lists and an entity, as exports have.
const QByteArray head = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE HealthData [
<!ELEMENT HealthData (ExportDate?,Record*,Workout*)>
<!ATTLIST HealthData locale CDATA #REQUIRED>
<!ELEMENT Record (MetadataEntry*)>
<!ATTLIST Record
  type CDATA #REQUIRED
  unit CDATA #IMPLIED
  value CDATA #IMPLIED
  sourceName CDATA #IMPLIED
  startDate CDATA #REQUIRED
  endDate CDATA #REQUIRED>
<!ENTITY watch "Apple Watch">
]>
<HealthData locale="ru_RU">
)";

// The head leaves the root element open and this closes it, so the body must be only what goes
// inside the root.
QByteArray document(const QByteArray& body) {
    return head + body + "</HealthData>\n";
}

// The defaults make a valid 40-minute record, so a test states only what it changes. The tables
// below fill the fields by position, so reordering them would silently give other meanings to
// those cases.
struct Rec {
    const char* value = deepValue;
    const char* start = "2024-03-15 01:00:00 +0300";
    const char* end = "2024-03-15 01:40:00 +0300";
    const char* source = "Watch"; // nullptr: no attribute
    const char* type = sleepType;
    const char* element = "Record";
};

// Values are put in unescaped, which lets a test pass entity references through to the reader. A
// null source leaves the attribute out, while an empty string writes it with an empty value.
QByteArray record(const Rec& r) {
    QByteArray out = QByteArray("<") + r.element + " type=\"" + r.type + "\"";
    if (r.source != nullptr) out += QByteArray(" sourceName=\"") + r.source + "\"";
    out += QByteArray(" startDate=\"") + r.start + "\" endDate=\"" + r.end + "\" value=\"" +
           r.value + "\"/>\n";
    return out;
}

TEST(HealthImportTest, ASleepRecordBecomesASegmentAtTheMomentItsOffsetNames) {
    const HealthImportResult r = HealthSleepParser::parse(document(record({})));
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.segments.size(), 1);
    const SleepSegment& s = r.segments[0];
    // Sleep times count seconds from the start of 2001 in UTC. 01:00 at +0300 is 22:00 UTC of the
    // day before, or 1710453600 in Unix time, and taking off 978307200 gives this value. The end
    // is 2400 s later.
    EXPECT_EQ(s.start, 732146400.0); // 2024-03-14 22:00:00 UTC
    EXPECT_EQ(s.end, 732148800.0);
    EXPECT_EQ(s.stage, SleepStage::deep);
    EXPECT_EQ(s.source, "Watch");

    // A missing source and an empty one differ: the first gets the name "Apple Health", the second
    // stays empty. The third mixes an entity from the document's own DTD, a predefined one and a
    // character reference, and all three must be expanded.
    Rec noSource;
    noSource.source = nullptr;
    Rec emptySource;
    emptySource.source = "";
    Rec entitySource;
    entitySource.source = "&watch; &amp; &#1041;";
    const HealthImportResult named = HealthSleepParser::parse(
        document(record(noSource) + record(emptySource) + record(entitySource)));
    ASSERT_TRUE(named.ok());
    QStringList sources;
    for (const SleepSegment& seg : named.segments)
        sources << seg.source;
    // The three records share their start and end, so sorting by start doesn't settle their order.
    // Sorting the names keeps the test from relying on it.
    sources.sort();
    EXPECT_EQ(sources, (QStringList{"", "Apple Health", QStringLiteral("Apple Watch & Б")}));
}

TEST(HealthImportTest, OnlyWellFormedSleepRecordsOfAPositiveSpanUpToTwoDaysAreTaken) {
    // Each case departs from the valid default in one respect, so a refusal has only one possible
    // cause. The two long spans sit on either side of the limit: 172800 s is taken and 172801 s is
    // not.
    const struct {
        const char* name;
        Rec rec;
        bool taken;
    } cases[] = {
        {"zero length",
         {deepValue, "2024-03-15 01:00:00 +0300", "2024-03-15 01:00:00 +0300"},
         false},
        {"reversed", {deepValue, "2024-03-15 02:00:00 +0300", "2024-03-15 01:00:00 +0300"}, false},
        {"exactly 48 h",
         {deepValue, "2024-03-15 01:00:00 +0300", "2024-03-17 01:00:00 +0300"},
         true},
        {"48 h and a second",
         {deepValue, "2024-03-15 01:00:00 +0300", "2024-03-17 01:00:01 +0300"},
         false},
        {"ISO form", {deepValue, "2024-03-15T01:00:00+03:00", "2024-03-15T01:40:00+03:00"}, false},
        {"no offset", {deepValue, "2024-03-15 01:00:00", "2024-03-15 01:40:00"}, false},
        {"unknown value", {"HKCategoryValueSleepAnalysisAsleepLight"}, false},
        {"value in lower case", {"hkcategoryvaluesleepanalysisasleepdeep"}, false},
        {"another type",
         {deepValue, "2024-03-15 01:00:00 +0300", "2024-03-15 01:40:00 +0300", "Watch",
          "HKQuantityTypeIdentifierHeartRate"},
         false},
        {"lower-case element",
         {deepValue, "2024-03-15 01:00:00 +0300", "2024-03-15 01:40:00 +0300", "Watch", sleepType,
          "record"},
         false},
    };
    for (const auto& c : cases) {
        const HealthImportResult r = HealthSleepParser::parse(document(record(c.rec)));
        if (c.taken) {
            EXPECT_TRUE(r.ok()) << c.name;
            EXPECT_EQ(r.segments.size(), 1) << c.name;
        } else {
            // A well-formed file whose only candidate is refused holds no sleep.
            EXPECT_EQ(r.error, HealthImportError::noSleep) << c.name;
        }
    }
    // A record without attributes is passed over like one of another type and doesn't make the
    // document invalid.
    EXPECT_EQ(HealthSleepParser::parse(document("<Record/>")).error, HealthImportError::noSleep);
}

TEST(HealthImportTest, NestedRecordsAreReadDuplicatesCollapseAndTheResultIsSortedByStart) {
    // 20:00 UTC is two hours before the default record's 22:00 UTC, yet these records come after
    // it in the document, so the result has to be sorted.
    Rec early;
    early.start = "2024-03-14 20:00:00 +0000";
    early.end = "2024-03-14 20:30:00 +0000";
    // The same span from another source is a separate segment: the source counts when duplicates
    // are found.
    Rec other = early;
    other.source = "Phone";
    const QByteArray body = "<Workout><WorkoutEvent>" + record({}) + "</WorkoutEvent></Workout>" +
                            record({}) + record(early) + record(other) +
                            "<Record type=\"HKQuantityTypeIdentifierStepCount\" value=\"12\"/>";
    const HealthImportResult r = HealthSleepParser::parse(document(body));
    ASSERT_TRUE(r.ok());
    // Of five records, the default appears twice, once nested and once at the top level, and
    // counts once. The step count isn't sleep, which leaves three.
    ASSERT_EQ(r.segments.size(), 3);
    // The two early records tie on start, so the test asks only that their sources differ and not
    // which comes first.
    EXPECT_EQ(r.segments[0].start, r.segments[1].start);
    EXPECT_NE(r.segments[0].source, r.segments[1].source);
    EXPECT_EQ(r.segments[2].source, "Watch");
    EXPECT_LT(r.segments[1].start, r.segments[2].start);
}

TEST(HealthImportTest, ABrokenDocumentImportsNothingEvenAfterGoodRecords) {
    // The text stops inside an attribute value, after one complete record. The error alone isn't
    // enough: the last check makes sure that this record isn't handed back beside it.
    const QByteArray broken = head + record({}) + "<Record type=\"";
    EXPECT_EQ(HealthSleepParser::parse(broken).error, HealthImportError::invalidXML);
    // Input that isn't XML, even empty input, is told apart from a well-formed export without
    // sleep, which gives noSleep.
    EXPECT_EQ(HealthSleepParser::parse("").error, HealthImportError::invalidXML);
    EXPECT_EQ(HealthSleepParser::parse("not xml at all").error, HealthImportError::invalidXML);
    EXPECT_TRUE(HealthSleepParser::parse(broken).segments.isEmpty());
}

QByteArray manyRecords(int count) {
    QByteArray body;
    // A record takes just under 200 bytes, so one allocation holds the whole body.
    body.reserve(count * 200);
    for (int i = 0; i < count; ++i) {
        // One minute apart, so that none is a duplicate of another.
        const QByteArray start = QDateTime(QDate(2020, 1, 1), QTime(0, 0), QTimeZone::utc())
                                     .addSecs(i * 60LL)
                                     .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000"))
                                     .toLatin1();
        // The first 17 characters reach up to the colon before the seconds. Starts fall on whole
        // minutes, so adding "30 +0000" ends each record 30 s after it starts.
        body += "<Record type=\"HKCategoryTypeIdentifierSleepAnalysis\" sourceName=\"W\" "
                "value=\"HKCategoryValueSleepAnalysisAsleepCore\" startDate=\"" +
                start + "\" endDate=\"" + start.left(17) + "30 +0000\"/>\n";
    }
    return document(body);
}

TEST(HealthImportTest, TheRecordCapTakesExactlyTwoHundredFiftyThousand) {
    const HealthImportResult full = HealthSleepParser::parse(manyRecords(250000));
    ASSERT_TRUE(full.ok());
    EXPECT_EQ(full.segments.size(), 250000);
    // One more fails as a whole, even though the document would break later on.
    const HealthImportResult over = HealthSleepParser::parse(manyRecords(250001) + "<broken");
    EXPECT_EQ(over.error, HealthImportError::tooManyRecords);
    EXPECT_TRUE(over.segments.isEmpty());
}

TEST(HealthImportTest, ExternalEntitiesAndAnExternalDtdAreNeverRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Were the entity read, this record would join the result.
    const QString outside = dir.filePath(QStringLiteral("outside.xml"));
    // It has the same times as the record in the documents below, and only the source differs.
    // Were it read, it would not collapse as a duplicate and the count would become 2.
    Rec planted;
    planted.source = "Planted";
    // A fatal failure inside the helper leaves only the helper, so this wrapper is needed to end
    // the test as well.
    ASSERT_NO_FATAL_FAILURE(test::writeAll(outside, record(planted)));
    const QByteArray url = QUrl::fromLocalFile(outside).toEncoded();

    // The same file is named in two ways: a general entity used in the content, and a parameter
    // entity used inside the DTD, where its text would become declarations.
    const QByteArray withEntity = "<?xml version=\"1.0\"?>\n<!DOCTYPE HealthData [\n"
                                  "<!ENTITY outside SYSTEM \"" +
                                  url + "\">\n<!ENTITY % param SYSTEM \"" + url +
                                  "\">\n%param;\n]>\n<HealthData>&outside;" + record({}) +
                                  "</HealthData>";
    const QByteArray withDtd = "<?xml version=\"1.0\"?>\n<!DOCTYPE HealthData SYSTEM \"" + url +
                               "\">\n<HealthData>" + record({}) + "</HealthData>";
    for (const QByteArray& doc : {withEntity, withDtd}) {
        const HealthImportResult r = HealthSleepParser::parse(doc);
        // Skipping what lies outside isn't an error: the rest of the document is still imported.
        ASSERT_TRUE(r.ok());
        ASSERT_EQ(r.segments.size(), 1);
        EXPECT_EQ(r.segments[0].source, "Watch");
    }
}

TEST(HealthImportTest, EntityExpansionBombsEndInAnErrorWithTheReaderMemoryBounded) {
    // The base holds 10 characters and each of the nine levels repeats the one below ten times, so
    // l9 would expand to 10 × 10^9 = 10^10 characters from a very short document.
    QByteArray laughs = "<!ENTITY l0 \"hahahahaha\">\n";
    for (int i = 1; i <= 9; ++i)
        laughs += "<!ENTITY l" + QByteArray::number(i) + " \"" +
                  QByteArray("&l" + QByteArray::number(i - 1) + ";").repeated(10) + "\">\n";
    // No nesting is needed here: 100000 characters used 20000 times make 2 × 10^9, from about 200
    // KB of text. A limit on nesting depth alone would not stop it.
    const QByteArray quadratic = "<!ENTITY big \"" + QByteArray(100000, 'x') + "\">\n";
    // The third case uses no entities at all. Its single 40 MiB value shows that the memory bound
    // covers plain text too, not just expansion.
    const struct {
        const char* name;
        QByteArray doc;
    } bombs[] = {
        {"in content", "<!DOCTYPE HealthData [\n" + laughs + "]>\n<HealthData>&l9;</HealthData>"},
        {"in an attribute",
         "<!DOCTYPE HealthData [\n" + laughs +
             "]>\n<HealthData><Record type=\"x\" sourceName=\"&l9;\"/></HealthData>"},
        {"a value larger than the reader may hold", "<HealthData><Record type=\"x\" value=\"" +
                                                        QByteArray(40 << 20, 'x') +
                                                        "\"/></HealthData>"},
        {"one big entity many times",
         "<!DOCTYPE HealthData [\n" + quadratic + "]>\n<HealthData><Record type=\"x\" value=\"" +
             QByteArray("&big;").repeated(20000) + "\"/></HealthData>"},
    };
    for (const auto& bomb : bombs) {
        // The parser is driven by hand because the peak is read from the object afterwards. The
        // whole document goes in as one final piece, and finish must still give the error after
        // feed has refused it.
        HealthSleepParser parser;
        EXPECT_FALSE(parser.feed(bomb.doc.constData(), bomb.doc.size(), true)) << bomb.name;
        EXPECT_EQ(parser.finish().error, HealthImportError::invalidXML) << bomb.name;
        EXPECT_LE(parser.readerMemoryPeak(), HealthSleepParser::readerMemoryCap) << bomb.name;
    }
}

TEST(HealthImportTest, AFileReadInChunksOfAnySizeGivesTheSameResultAndReportsProgress) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("export.xml"));
    Rec second;
    second.start = "2024-03-15 02:00:00 +0300";
    second.end = "2024-03-15 02:10:00 +0300";
    second.value = "HKCategoryValueSleepAnalysisAwake";
    const QByteArray doc = document(record({}) +
                                    "<Record type=\"HKQuantityTypeIdentifierHeart"
                                    "Rate\" value=\"61\"/>" +
                                    record(second));
    ASSERT_NO_FATAL_FAILURE(test::writeAll(path, doc));

    const HealthImportResult whole = HealthSleepParser::parse(doc);
    ASSERT_TRUE(whole.ok());
    // One byte at a time splits every tag, name and value, while 7 and 64 cut at varied places.
    // The last size is larger than the file, so a single read can take it all.
    for (const qsizetype chunk : {qsizetype(1), qsizetype(7), qsizetype(64), doc.size() + 1}) {
        std::vector<std::pair<qint64, qint64>> reports;
        const HealthImportResult r = HealthSleepParser::importFile(
            path, [&](qint64 read, qint64 total) { reports.emplace_back(read, total); }, nullptr,
            chunk);
        ASSERT_TRUE(r.ok()) << chunk;
        EXPECT_EQ(r.segments, whole.segments) << chunk;
        ASSERT_FALSE(reports.empty());
        for (size_t i = 1; i < reports.size(); ++i)
            EXPECT_LE(reports[i - 1].first, reports[i].first);
        // The last report must reach the full size, so that progress ends complete even when the
        // file isn't a multiple of the chunk.
        EXPECT_EQ(reports.back(), std::make_pair(qint64(doc.size()), qint64(doc.size())));
    }

    EXPECT_EQ(HealthSleepParser::importFile(dir.filePath(QStringLiteral("missing.xml"))).error,
              HealthImportError::invalidXML);
    // A folder can't be read as a document, so it ends with the same error as a missing file.
    EXPECT_EQ(HealthSleepParser::importFile(dir.path()).error, HealthImportError::invalidXML);
    // A named pipe with no writer is refused at once instead of waiting for one.
    const QString fifo = dir.filePath(QStringLiteral("export.fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(HealthSleepParser::importFile(fifo).error, HealthImportError::invalidXML);
    // Set before the call, so the import is stopped from the outset. The same path was read
    // successfully above, which leaves the flag as the only cause. The empty progress callback is
    // allowed.
    const std::atomic<bool> cancelled{true};
    EXPECT_FALSE(HealthSleepParser::importFile(path, {}, &cancelled).ok());
}

TEST(HealthImportTest, DatesFollowTheOnePatternStrictly) {
    const struct {
        const char* text;
        // Expected moment in Unix seconds, or nothing if the text must be refused. The first two
        // cases show the sign of the offset: 01:23:45 at +0300 is 22:23:45 UTC the day before,
        // while at -0130 it is 02:53:45 UTC, 16200 s later.
        std::optional<double> unix;
    } cases[] = {
        {"2024-03-15 01:23:45 +0300", 1710455025},    {"2024-03-15 01:23:45 -0130", 1710471225},
        {"2024-02-29 00:00:00 +0000", 1709164800},    {"2023-02-29 00:00:00 +0000", std::nullopt},
        {"2024-13-01 00:00:00 +0000", std::nullopt},  {"2024-03-15 24:00:00 +0000", std::nullopt},
        {"2024-03-15 23:60:00 +0000", std::nullopt},  {"2024-03-15 23:59:60 +0000", std::nullopt},
        {"2024-03-15 01:23:45 +03:00", std::nullopt}, {"2024-03-15 01:23:45 Z", std::nullopt},
        {"2024-03-15 01:23:45 +0300 ", std::nullopt}, {"24-03-15 01:23:45 +0300", std::nullopt},
        {"2024-03-15  1:23:45 +0300", std::nullopt},  {"", std::nullopt},
    };
    for (const auto& c : cases) {
        // Leap years are honoured, so 29 February passes in 2024 and not in 2023. Values just out
        // of range, such as hour 24 or second 60, are refused rather than carried over into the
        // next day or minute.
        const auto parsed = HealthSleepParser::parseDate(c.text);
        if (c.unix)
            EXPECT_EQ(parsed, sleepTimeFromUnix(*c.unix)) << c.text;
        else
            EXPECT_EQ(parsed, std::nullopt) << c.text;
    }
}

} // namespace
} // namespace selvo
