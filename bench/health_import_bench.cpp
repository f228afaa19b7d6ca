// Import of a health export: throughput (MB/s on one core) and the peak resident memory the
// import adds beyond the records it accepts.
//
//   health_import_bench [FILE] [--benchmark_… options]
//
// Without FILE a 200 MB export (internal DTD, heart-rate and step records with metadata, one
// record in twelve a sleep record, some of them duplicates) is written to the temporary folder
// first and removed afterwards.
//
// It says how the import read the file (the scanner, or the XML reader after a hand-over or
// because the prolog did not allow the scanner), and measures the import beside the XML reader
// alone, their repetitions interleaved so that both figures come from the same conditions.
#include <benchmark/benchmark.h>

#include "sleep/HealthSleepParser.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <vector>

namespace {

using selvo::HealthSleepParser;

// 200 MiB, or 209715200 bytes; main divides by 1e6, so the file is reported as about 209.7 MB.
constexpr qint64 generatedBytes = qint64(200) << 20;

// The literal starts right at the XML declaration, which must be the first thing in the file. The
// root element stays open here, and generate closes it after the last record.
const char* const dtd = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE HealthData [
<!ELEMENT HealthData (ExportDate,Me,(Record|Workout)*)>
<!ATTLIST HealthData locale CDATA #REQUIRED>
<!ELEMENT ExportDate EMPTY>
<!ATTLIST ExportDate value CDATA #REQUIRED>
<!ELEMENT Me EMPTY>
<!ATTLIST Me sex CDATA #REQUIRED>
<!ELEMENT Record ((MetadataEntry)*)>
<!ATTLIST Record
  type          CDATA #REQUIRED
  unit          CDATA #IMPLIED
  value         CDATA #IMPLIED
  sourceName    CDATA #REQUIRED
  sourceVersion CDATA #IMPLIED
  device        CDATA #IMPLIED
  creationDate  CDATA #IMPLIED
  startDate     CDATA #REQUIRED
  endDate       CDATA #REQUIRED>
<!ELEMENT MetadataEntry EMPTY>
<!ATTLIST MetadataEntry key CDATA #REQUIRED value CDATA #REQUIRED>
<!ELEMENT Workout EMPTY>
<!ATTLIST Workout workoutActivityType CDATA #REQUIRED duration CDATA #IMPLIED>
]>
<HealthData locale="ru_RU">
 <ExportDate value="2024-06-01 09:00:00 +0300"/>
 <Me sex="HKBiologicalSexNotSet"/>
)";

const char* const stageValues[] = {
    "HKCategoryValueSleepAnalysisInBed",      "HKCategoryValueSleepAnalysisAsleepCore",
    "HKCategoryValueSleepAnalysisAsleepDeep", "HKCategoryValueSleepAnalysisAsleepREM",
    "HKCategoryValueSleepAnalysisAwake",      "HKCategoryValueSleepAnalysisAsleepUnspecified",
};

// The offset is fixed text, not taken from the time, so it is right only for times in the +3 h
// zone that generate uses; change the two together.
QByteArray dateText(const QDateTime& t) {
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0300")).toLatin1();
}

// Writes the export in pieces, so generating it takes little memory.
bool generate(const QString& path) {
    // Nothing here is random, so every run writes the same bytes and figures from different runs
    // compare. False means the file could not be opened or a write or the flush failed.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QByteArray out = dtd;
    // A raw < may not stand in an attribute value, so the brackets are written as entities, which
    // the import meets in every record that carries this text.
    const QByteArray device = "&lt;&lt;HKDevice: 0x281c3b0c0&gt;, name:Apple Watch, "
                              "manufacturer:Apple Inc., model:Watch, hardware:Watch6,2, "
                              "software:10.4&gt;";
    QDateTime t(QDate(2021, 1, 1), QTime(0, 0), QTimeZone(10800));
    qint64 written = 0;
    // Bytes written plus bytes still pending give the length so far; the loop ends with the first
    // record that brings it to the target, so the file runs slightly over.
    for (qint64 n = 0; written + out.size() < generatedBytes; ++n) {
        const QByteArray start = dateText(t);
        // Of twelve records in a row, one is sleep (n = 0), three are steps (3, 6, 9) and eight
        // are heart rate.
        if (n % 12 == 0) {
            // Lengths run from 600 to 960 s: n = 12 gives 600 + 5 * 60 = 900 s. Sleep records
            // start 12 * 97 = 1164 s apart, so apart from the repeated ones they do not overlap.
            const QByteArray end = dateText(t.addSecs(600 + (n % 7) * 60));
            const QByteArray record =
                "  <Record type=\"HKCategoryTypeIdentifierSleepAnalysis\" sourceName=\"" +
                QByteArray(n % 24 == 0 ? "Apple Watch" : "iPhone") +
                "\" sourceVersion=\"10.4\" device=\"" + device + "\" creationDate=\"" + end +
                "\" startDate=\"" + start + "\" endDate=\"" + end + "\" value=\"" +
                stageValues[n % 6] + "\"/>\n";
            out += record;
            // Every tenth sleep record is written twice, byte for byte, to give the removal of
            // duplicates something to do.
            if (n % 120 == 0) out += record; // exports repeat some records
        } else if (n % 3 == 0) {
            out += "  <Record type=\"HKQuantityTypeIdentifierStepCount\" sourceName=\"iPhone\" "
                   "sourceVersion=\"17.5\" unit=\"count\" creationDate=\"" +
                   start + "\" startDate=\"" + start + "\" endDate=\"" + dateText(t.addSecs(60)) +
                   "\" value=\"" + QByteArray::number(n % 97) + "\"/>\n";
        } else {
            // Unlike the other two kinds, this record has a child element and its own end tag, so
            // the import also meets nesting.
            out += "  <Record type=\"HKQuantityTypeIdentifierHeartRate\" sourceName=\"Apple "
                   "Watch\" sourceVersion=\"10.4\" device=\"" +
                   device + "\" unit=\"count/min\" creationDate=\"" + start + "\" startDate=\"" +
                   start + "\" endDate=\"" + start + "\" value=\"" +
                   QByteArray::number(55 + n % 40) +
                   "\">\n   <MetadataEntry key=\"HKMetadataKeyHeartRateMotionContext\" "
                   "value=\"0\"/>\n  </Record>\n";
        }
        t = t.addSecs(97);
        // Pieces of just over 1 MiB keep memory low; the count moves up as the buffer empties, so
        // the sum in the loop condition stays right.
        if (out.size() > (1 << 20)) {
            if (file.write(out) != out.size()) return false;
            written += out.size();
            out.clear();
        }
    }
    out += "</HealthData>\n";
    // QFile buffers writes, so a full disk may show only at the flush.
    return file.write(out) == out.size() && file.flush();
}

const char* pathName(HealthSleepParser::ReadPath path) {
    switch (path) {
    case HealthSleepParser::ReadPath::scanner:
        return "scanner";
    case HealthSleepParser::ReadPath::handedOver:
        return "XML reader, after the scanner handed it over";
    case HealthSleepParser::ReadPath::reader:
        break;
    }
    return "XML reader (the prolog does not allow the scanner)";
}

// The high-water mark of the process, which does not fall when memory is freed. Linux gives it in
// KiB, the unit main converts from.
long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv) {
    // Repetitions of the two variants interleaved unless the command line says otherwise.
    std::vector<char*> args(argv, argv + argc);
    // A writable array because the argument list holds char*; it must outlive the parsing of the
    // flags, as the list only points to it.
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    bool chosen = false;
    for (char* a : args)
        chosen = chosen || std::strncmp(a, interleave, 38) == 0;
    if (!chosen) args.insert(args.begin() + 1, interleave);
    argc = int(args.size());
    argv = args.data();
    // Takes the flags it knows out of the arguments and lowers argc, so what is left at index 1 is
    // FILE. The test for a missing FILE has to come after it.
    benchmark::Initialize(&argc, argv);
    const bool generated = argc < 2;
    // The process id in the name keeps two runs at the same time from writing to one file.
    const QString path = generated
                             ? QDir::temp()
                                   .filePath(QStringLiteral("selvo-health-import-bench-%1.xml"))
                                   .arg(QCoreApplication::applicationPid())
                             : QString::fromLocal8Bit(argv[1]);
    if (generated && !generate(path)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return 1;
    }
    const qint64 bytes = QFileInfo(path).size();

    // Memory first, on a process that has imported nothing yet.
    const long before = peakResidentKiB();
    auto readPath = HealthSleepParser::ReadPath::reader;
    const auto result =
        HealthSleepParser::importFile(path, {}, nullptr, HealthSleepParser::defaultChunk,
                                      HealthSleepParser::Reading::scannerFirst, &readPath);
    if (!result.ok()) {
        std::fprintf(stderr, "import failed: %s\n", qPrintable(selvo::description(*result.error)));
        return 1;
    }
    const qsizetype records = result.segments.size();
    // Read while the result is still held and before the second import, whose own peak would
    // otherwise be counted here.
    const long after = peakResidentKiB();
    // Each accepted record: the segment in the parser's list and again in the merged list.
    const double recordsMiB = 2.0 * double(records) * sizeof(selvo::SleepSegment) / 1048576.0;
    std::printf("file: %s, %.1f MB, %lld sleep records after duplicates removed\n",
                qPrintable(path), double(bytes) / 1e6, static_cast<long long>(records));
    std::printf("peak resident memory added by the import: %.1f MiB (records: %.1f MiB; "
                "beyond them: %.1f MiB)\n",
                double(after - before) / 1024.0, recordsMiB,
                double(after - before) / 1024.0 - recordsMiB);
    std::printf("read by: %s\n", pathName(readPath));
    const auto reference = HealthSleepParser::importFile(
        path, {}, nullptr, HealthSleepParser::defaultChunk, HealthSleepParser::Reading::readerOnly);
    // Errors and segments must both agree. A mismatch is only printed; the benchmarks still run
    // and the exit status stays 0.
    const bool same = reference.error == result.error && reference.segments == result.segments;
    std::printf("the same result as the XML reader alone: %s\n", same ? "yes" : "NO");

    // Only registers; the body runs later, inside RunSpecifiedBenchmarks. The reading is therefore
    // captured by value, since this call's parameter is gone by then, while path and bytes are
    // main's own and still alive. Each of the five repetitions is a single import.
    const auto variant = [&](const char* name, HealthSleepParser::Reading reading) {
        benchmark::RegisterBenchmark(
            name,
            [&, reading](benchmark::State& state) {
                for (auto _ : state) {
                    auto result = HealthSleepParser::importFile(
                        path, {}, nullptr, HealthSleepParser::defaultChunk, reading);
                    benchmark::DoNotOptimize(result);
                }
                state.SetBytesProcessed(state.iterations() * bytes);
                // A rate divides by elapsed time, here the wall clock because of UseRealTime:
                // 209.7 MB imported in 0.5 s gives 419.4 MB/s.
                state.counters["MB/s"] = benchmark::Counter(
                    double(state.iterations()) * double(bytes) / 1e6, benchmark::Counter::kIsRate);
            })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1)
            ->Repetitions(5);
    };
    variant("HealthImport/file", HealthSleepParser::Reading::scannerFirst);
    variant("HealthImport/file/readerOnly", HealthSleepParser::Reading::readerOnly);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Waits until the benchmarks are done, as each import reads the path again; a FILE given by
    // the user is left in place.
    if (generated) QFile::remove(path);
    return 0;
}
