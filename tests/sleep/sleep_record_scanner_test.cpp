// The fast reading of an export's body against the XML reader alone: for every document both
// give the same segments and the same error, whether the scanner reads the body, hands it over,
// or the prolog keeps it out; and the file import keeps its chunks, progress and cancel.
#include "sleep/HealthSleepParser.h"
#include "support/TestFiles.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <vector>

namespace selvo {

// GoogleTest finds this printer by argument-dependent lookup in the namespace of SleepSegment, so
// it stands in selvo itself. Inside the unnamed namespace below the lookup would miss it, and a
// failed comparison would no longer print segment ids.
static void PrintTo(const SleepSegment& s, std::ostream* os) {
    *os << s.id().toStdString();
}

namespace {

using Path = HealthSleepParser::ReadPath;
using Reading = HealthSleepParser::Reading;

// An export's head as phones write it: attribute lists of CDATA without defaults, no entity.
const QByteArray head = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE HealthData [
<!ELEMENT HealthData (ExportDate,Me,(Record|Workout)*)>
<!ATTLIST HealthData locale CDATA #REQUIRED>
<!ELEMENT Record ((MetadataEntry)*)>
<!ATTLIST Record
  type          CDATA #REQUIRED
  value         CDATA #IMPLIED
  sourceName    CDATA #REQUIRED
  device        CDATA #IMPLIED
  startDate     CDATA #REQUIRED
  endDate       CDATA #REQUIRED>
]>
<HealthData locale="ru_RU">
)";

// Builds one self-closing sleep record. The source is spliced in unescaped, so a case can put
// references, raw bytes or broken markup straight into the attribute value. `extra` goes between
// sourceName and startDate and must bring its own leading space. A caller that gives only a start
// must keep it before the default end of 01:40.
QByteArray sleep(const QByteArray& source, const QByteArray& start = "2024-03-15 01:00:00 +0300",
                 const QByteArray& extra = {},
                 const QByteArray& end = "2024-03-15 01:40:00 +0300") {
    return "<Record type=\"HKCategoryTypeIdentifierSleepAnalysis\" sourceName=\"" + source + "\"" +
           extra + " startDate=\"" + start + "\" endDate=\"" + end +
           "\" value=\"HKCategoryValueSleepAnalysisAsleepDeep\"/>\n";
}

// A realistic body: the device text with its escaped angle brackets, a device name beyond ASCII,
// other records with metadata, a workout with a nested record.
const QByteArray body =
    sleep("Apple Watch", "2024-03-15 00:50:00 +0300",
          " device=\"&lt;&lt;HKDevice: 0x281c3b0c0&gt;, name:Часы Анны, model:Watch&gt;\"") +
    "  <Record type=\"HKQuantityTypeIdentifierHeartRate\" sourceName=\"Apple Watch\" "
    "value=\"61\" startDate=\"2024-03-15 01:00:00 +0300\" endDate=\"2024-03-15 01:00:00 +0300\">\n"
    "   <MetadataEntry key=\"HKMetadataKeyHeartRateMotionContext\" value=\"0\"/>\n"
    "  </Record>\n"
    "  <Workout workoutActivityType='HKWorkoutActivityTypeWalking'><WorkoutEvent>" +
    sleep("Телефон 📱", "2024-03-15 00:40:00 +0300") + "</WorkoutEvent></Workout>\n";

// `prolog` must already open the root, since only the closing tag is added here. Cases that leave
// the root open or break the tail join head and body themselves.
QByteArray document(const QByteArray& records, const QByteArray& prolog = head) {
    return prolog + records + "</HealthData>\n";
}

// A prolog of these declarations, or of this XML declaration, up to the root's start tag.
QByteArray dtd(const QByteArray& declarations) {
    // The declarations form the internal subset of the DOCTYPE. The root's start tag follows at
    // once, so the result can go straight to document() as its prolog.
    return "<!DOCTYPE HealthData [\n" + declarations + "\n]>\n<HealthData>\n";
}
QByteArray declared(const QByteArray& xmlDeclaration) {
    return xmlDeclaration + "\n<HealthData>\n";
}

// Runs the same bytes through both readings and takes the XML reader's answer as the expected one,
// so a case need not spell out its segments. With std::nullopt as `expected` only the results must
// agree and the path is left open, as for UTF-16 declared over bytes that are not.
void expectSameAsReader(const QByteArray& doc, const char* name, std::optional<Path> expected) {
    const HealthImportResult reference = HealthSleepParser::parse(doc, Reading::readerOnly);
    Path path = Path::reader;
    // The path comes back through the pointer: scanner when the scanner itself gave the result,
    // reader when the prolog ruled the scanner out, handedOver when the scan began and then left
    // the document to the XML reader.
    const HealthImportResult fast = HealthSleepParser::parse(doc, Reading::scannerFirst, &path);
    // EXPECT rather than ASSERT, so a case that fails on one point still shows the others and the
    // table runs on to its end.
    EXPECT_EQ(fast.error, reference.error) << name;
    EXPECT_EQ(fast.segments, reference.segments) << name;
    if (expected) {
        EXPECT_EQ(path, *expected) << name;
    }
}

// Where a well-formed case puts `body` before the construct that stops the scanner, records have
// already gone by when it gives up. The handover must neither lose nor double them, and the
// comparison of segments is what shows it.
TEST(SleepRecordScannerTest, EveryDocumentReadsAsTheXmlReaderAloneReadsIt) {
    const struct {
        const char* name;
        // Bytes, not text, because cases hold invalid UTF-8. The UTF-16 case also holds NULs and
        // so gives its length of 10; taken from the bare literal, the array would end at the first
        // NUL, after three bytes.
        QByteArray doc;
        std::optional<Path> path; // how it is read, where that is certain
    } cases[] = {
        // Read by the scanner.
        {"an export", document(body), Path::scanner},
        {"no prolog at all", document(body, "<HealthData>"), Path::scanner},
        {"encoding in lower case",
         document(body, declared("<?xml version='1.0' encoding='utf-8'?>")), Path::scanner},
        {"byte order mark", "\xEF\xBB\xBF" + document(body), Path::scanner},
        {"an external DTD, never read",
         document(body, "<!DOCTYPE HealthData SYSTEM 'h.dtd'><HealthData>"), Path::scanner},
        {"single quotes and the other quote inside",
         document(sleep("it's", "2024-03-15 01:00:00 +0300", " device='say \"hi\"'")),
         Path::scanner},
        {"predefined entities and character references",
         document(sleep("&amp;&lt;&gt;&quot;&apos;&#65;&#x42;&#x10FFFF;&#0000067;&#x7F;&#128;")),
         Path::scanner},
        {"tab, CR LF, lone CR and LF made spaces", document(sleep("a\tb\r\nc\rd\ne\r\r\nf\r")),
         Path::scanner},
        {"line breaks kept when written as references", document(sleep("a&#13;&#10;b&#9;c")),
         Path::scanner},
        {"whitespace around = and before the tag end",
         document("<Record  type = \"HKCategoryTypeIdentifierSleepAnalysis\"\n\tsourceName="
                  "'W' startDate=\"2024-03-15 01:00:00 +0300\" endDate=\"2024-03-15 "
                  "01:40:00 +0300\" value=\"HKCategoryValueSleepAnalysisAwake\"\r\n></Record\n>"),
         Path::scanner},
        {"names with colons, digits, dots and dashes",
         document("<a:b x.1-y='1' _z:='2'><_c.d-1/></a:b>" + sleep("W")), Path::scanner},
        {"a greater-than sign and an empty value",
         document(sleep("a>b", "2024-03-15 01:00:00 +0300", " unit=''")), Path::scanner},
        {"the root is a sleep record", sleep("Root").trimmed(), Path::scanner},
        {"the root holds nothing", "<HealthData/>\n", Path::scanner},
        {"nothing but other records", document("<Record type='x'/>"), Path::scanner},
        {"more sleep records, duplicates among them",
         document(sleep("W") + sleep("W") + sleep("V") + body), Path::scanner},
        {"attribute lists of CDATA without a default",
         document(body, dtd("<!ATTLIST Record sourceName CDATA #IMPLIED type CDATA #REQUIRED>")),
         Path::scanner},

        // Kept from the scanner by the prolog.
        {"an entity declared, though never used",
         document(body, QByteArray(head).replace("]>", "<!ENTITY e 'x'>\n]>")), Path::reader},
        {"an entity declared and used", document(sleep("&w;"), dtd("<!ENTITY w 'Apple Watch'>")),
         Path::reader},
        {"a parameter entity declared",
         document(body, dtd("<!ENTITY % p '<!ATTLIST Record sourceName CDATA \"X\">'>%p;")),
         Path::reader},
        {"an attribute default", document(sleep("W"), dtd("<!ATTLIST Record unit CDATA 'n'>")),
         Path::reader},
        {"a fixed attribute", document(body, dtd("<!ATTLIST Record unit CDATA #FIXED 'x'>")),
         Path::reader},
        {"an NMTOKEN attribute",
         document(sleep(" W  "), dtd("<!ATTLIST Record sourceName NMTOKEN #IMPLIED>")),
         Path::reader},
        {"an enumerated attribute", document(body, dtd("<!ATTLIST Record unit (a|b) #IMPLIED>")),
         Path::reader},
        {"declared ISO-8859-1",
         document(sleep("W\xE9"), declared("<?xml version='1.0' encoding='ISO-8859-1'?>")),
         Path::reader},
        {"declared UTF-16 over bytes that are not",
         document(body, declared("<?xml version='1.0' encoding='UTF-16'?>")), std::nullopt},
        {"UTF-16 with its byte order mark", QByteArray("\xFF\xFE<\0H\0/\0>\0", 10), Path::reader},
        {"an undeclared parameter entity, then a default",
         document(sleep("W"), dtd("%p;<!ATTLIST Record sourceName CDATA 'D'>")), std::nullopt},

        // Handed over by the scanner: outside its shape, well-formed.
        {"a comment", document(body + "<!-- note -->"), Path::handedOver},
        {"a processing instruction", document("<?pi x?>" + body), Path::handedOver},
        {"a CDATA section", document(body + "<![CDATA[x]]>"), Path::handedOver},
        {"text", document("text" + body), Path::handedOver},
        {"a comment after the root", document(body) + "<!-- end -->\n", Path::handedOver},
        {"a name beyond ASCII", document("<Запись/>" + body), Path::handedOver},
        {"an undeclared entity under an external DTD",
         document(sleep("&w;"), "<!DOCTYPE HealthData SYSTEM 'h.dtd'><HealthData>"),
         Path::handedOver},
        {"nesting deeper than the scanner's bound",
         document(QByteArray("<a>").repeated(300) + sleep("W") + QByteArray("</a>").repeated(300)),
         Path::handedOver},
        {"more distinct element names than the scanner keeps", document([] {
             // The names run from e0 to e299, each used once and side by side, so it is their
             // number and not their depth that goes beyond the scanner's limit.
             QByteArray many;
             for (int i = 0; i < 300; ++i)
                 many += "<e" + QByteArray::number(i) + "/>";
             // The sleep record gives both readings a segment to agree on; without it the case
             // would compare two empty lists.
             return many + sleep("W");
         }()),
         Path::handedOver},
        {"a tag longer than the scanner's bound",
         document(sleep(QByteArray(2 << 20, 'x')) + sleep("W")), Path::handedOver},

        // Handed over: errors, which the XML reader reports.
        {"invalid UTF-8 in a value", document(body + sleep("W\xC3")), Path::handedOver},
        {"an overlong form", document(sleep("\xC0\xAF")), Path::handedOver},
        {"a surrogate", document(sleep("\xED\xA0\x80")), Path::handedOver},
        {"U+FFFE", document(sleep("\xEF\xBF\xBE")), Path::handedOver},
        {"a control character", document(sleep("a\x01")), Path::handedOver},
        {"a reference to NUL", document(sleep("&#0;")), Path::handedOver},
        {"a reference to a surrogate", document(sleep("&#xD800;")), Path::handedOver},
        {"a reference to U+FFFF", document(sleep("&#65535;")), Path::handedOver},
        {"a reference past U+10FFFF", document(sleep("&#x110000;")), Path::handedOver},
        {"a reference with a capital X", document(sleep("&#X41;")), Path::handedOver},
        {"an empty reference", document(sleep("&#;")), Path::handedOver},
        {"an ampersand alone", document(sleep("a & b")), Path::handedOver},
        {"an undeclared entity", document(body + sleep("&w;")), Path::handedOver},
        {"a less-than sign in a value", document(sleep("a<b")), Path::handedOver},
        {"a repeated attribute", document(body + "<Record type='a' type='b'/>"), Path::handedOver},
        {"attributes not set apart", document(body + "<Record type='a'value='b'/>"),
         Path::handedOver},
        {"an attribute without a value", document(body + "<Record type/>"), Path::handedOver},
        {"an unquoted value", document(body + "<Record type=a/>"), Path::handedOver},
        {"a mismatched end tag", document(body + "<Workout></Record>"), Path::handedOver},
        {"content after the root", document(body) + "<HealthData/>", Path::handedOver},
        {"text after the root", document(body) + "x", Path::handedOver},
        {"a broken tail", head + body + sleep("W") + "<Record type=\"", Path::handedOver},
        {"the root left open", head + body, Path::handedOver},
        {"a stray end tag", head + "</Workout>" + body, Path::handedOver},
    };
    for (const auto& c : cases)
        expectSameAsReader(c.doc, c.name, c.path);
}

// Holds the cap from both sides: 250000 accepted records pass and one more turns the import into
// an error. A change of the cap has to change both counts below.
TEST(SleepRecordScannerTest, TheRecordCapEndsTheScanAsItEndsTheReader) {
    const auto many = [](int count) {
        QByteArray records;
        // A record of this shape takes about 190 bytes, so 250000 of them come to some 47 MB. The
        // reserve spares the array most of its regrowth and copying.
        records.reserve(count * 190);
        // UTC has no clock changes, so each step of 60 seconds moves the written time by exactly
        // one minute and stays true to the fixed +0000 in the format.
        const QDateTime first(QDate(2020, 1, 1), QTime(0, 0), QTimeZone::utc());
        for (int i = 0; i < count; ++i) {
            // One minute apart, so that none is a duplicate of another.
            const QByteArray start = first.addSecs(i * 60LL)
                                         .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000"))
                                         .toLatin1();
            // left(17) keeps "2020-01-01 00:00:" of the first start and the new ending makes it
            // 00:00:30, so each record lasts 30 seconds and is over before the next begins.
            records += sleep("W", start, {}, start.left(17) + "30 +0000");
        }
        return records;
    };
    Path path = Path::reader;
    const HealthImportResult full =
        HealthSleepParser::parse(document(many(250000)), Reading::scannerFirst, &path);
    // A great number of records, unlike a single overlong tag, must not make the scanner hand the
    // document over.
    EXPECT_EQ(path, Path::scanner);
    ASSERT_TRUE(full.ok());
    EXPECT_EQ(full.segments.size(), 250000);
    // The 250001st accepted record decides, whatever follows it.
    const HealthImportResult over =
        HealthSleepParser::parse(head + many(250001) + "<broken", Reading::scannerFirst, &path);
    // The broken tag at the end is not reached: a broken tail makes the scanner hand over, and the
    // path would then say so.
    EXPECT_EQ(path, Path::scanner);
    EXPECT_EQ(over.error, HealthImportError::tooManyRecords);
    // Over the cap nothing is returned, not even the first 250000 records.
    EXPECT_TRUE(over.segments.isEmpty());
}

// What one file import leaves behind, with the read positions in the order they were reported.
// `total` starts at -1, which no file size can be, so a run without a report differs from one over
// an empty file.
struct FileRun {
    HealthImportResult result;
    Path path = Path::reader;
    std::vector<qint64> reports;
    qint64 total = -1;
};

// `chunk` is the size handed to the import for its reads, and a null `cancel` means that nothing
// stops the run. `onReport` is called from within the progress callback, while the import is still
// under way, which lets a test act at a chosen position.
FileRun importInChunks(const QString& file, qsizetype chunk,
                       const std::atomic<bool>* cancel = nullptr,
                       const std::function<void(qint64)>& onReport = {}) {
    FileRun run;
    run.result = HealthSleepParser::importFile(
        file,
        [&](qint64 read, qint64 total) {
            // Recorded before onReport runs, so the position at which a test raises the cancel
            // flag is itself among the reports.
            run.reports.push_back(read);
            run.total = total;
            // The default onReport is empty, and calling an empty std::function throws.
            if (onReport) onReport(read);
        },
        cancel, chunk, Reading::scannerFirst, &run.path);
    return run;
}

// Each document is imported once for every chunk size up to its length and one more, so the work
// grows with the square of that length. Documents added here must stay short.
TEST(SleepRecordScannerTest, AFileSplitAnywhereReadsTheSameAndItsProgressNeverGoesBack) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Multi-byte characters, references and a CR LF pair, so that chunks end inside each.
    const QByteArray scanned =
        document(sleep("Часы &amp; &#x1F4F1;\r\n", "2024-03-15 00:50:00 +0300") + body);
    // Handed over at its end, after the whole file has been read once.
    const QByteArray handedOver = scanned + "<!-- end -->";
    const struct {
        const char* name;
        QByteArray doc;
        Path path;
    } files[] = {{"scanned", scanned, Path::scanner},
                 {"handed over", handedOver, Path::handedOver}};
    for (const auto& f : files) {
        const QString file = dir.filePath(QString::fromLatin1(f.name) + ".xml");
        // A failed ASSERT inside a helper only leaves the helper. The wrapper ends the test too,
        // so no import runs on a file that was not written.
        ASSERT_NO_FATAL_FAILURE(test::writeAll(file, f.doc));
        // The reference reads the bytes from memory with the XML reader alone, so it depends on no
        // chunk size and is needed only once per document.
        const HealthImportResult reference = HealthSleepParser::parse(f.doc, Reading::readerOnly);
        // Chunk 1 cuts every multi-byte character, reference and CR LF pair at each of its bytes.
        // The last size, one more than the length, has room for the whole file in a single piece.
        for (qsizetype chunk = 1; chunk <= f.doc.size() + 1; ++chunk) {
            const FileRun run = importInChunks(file, chunk);
            // ASSERT here, since one fault would otherwise be repeated for hundreds of chunk
            // sizes; the message names the first size that fails.
            ASSERT_EQ(run.result.error, reference.error) << f.name << " " << chunk;
            ASSERT_EQ(run.result.segments, reference.segments) << f.name << " " << chunk;
            ASSERT_EQ(run.path, f.path) << f.name << " " << chunk;
            ASSERT_FALSE(run.reports.empty());
            // Strictly rising, so a second pass over the file after a handover may not report
            // positions already given.
            for (size_t i = 1; i < run.reports.size(); ++i)
                ASSERT_LT(run.reports[i - 1], run.reports[i]) << f.name << " " << chunk;
            // Together with the strict rise this means that the full size is reported exactly
            // once, as the last report.
            ASSERT_EQ(run.reports.back(), f.doc.size()) << f.name << " " << chunk;
            ASSERT_EQ(run.total, f.doc.size());
        }
    }
}

TEST(SleepRecordScannerTest, ACancelStopsTheImportInEitherReading) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The comment near the start hands the document over at once: the rest of the file is read
    // by the XML reader.
    const QByteArray late = document(body.repeated(40));
    const QByteArray early = document("<!-- -->" + body.repeated(40));
    for (const auto& [doc, path] :
         {std::pair{late, Path::scanner}, std::pair{early, Path::handedOver}}) {
        const QString file = dir.filePath(QStringLiteral("export.xml"));
        ASSERT_NO_FATAL_FAILURE(test::writeAll(file, doc));
        // A cancelled import gives invalidXML, the same error as broken XML. The document is shown
        // to parse first, so that only the cancel can account for the error below.
        ASSERT_TRUE(HealthSleepParser::parse(doc).ok());
        std::atomic<bool> cancel{false};
        // Forty copies of the body make over a hundred chunks of 256 bytes, so many are still
        // unread when the cancel comes at the half.
        const FileRun run = importInChunks(file, 256, &cancel, [&](qint64 read) {
            if (read > doc.size() / 2) cancel = true;
        });
        // The path is filled in for a cancelled import as well. For the early comment it shows
        // that the cancel took effect in the XML reader, after the handover.
        EXPECT_EQ(run.path, path);
        EXPECT_EQ(run.result.error, HealthImportError::invalidXML);
        EXPECT_LT(run.reports.back(), doc.size());
    }
}

} // namespace
} // namespace selvo
