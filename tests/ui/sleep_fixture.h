#pragma once
// A sleep log on real files for the sleep window's tests, a calendar pinned to Berlin, a clock
// the test sets, and exports written for the import.
#include "sleep/FileSleepStore.h"
#include "support/TestFiles.h"
#include "ui/sleep/SleepViews.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace selvo::test {

inline const LocalCalendar& berlin() {
    static const LocalCalendar calendar(QTimeZone("Europe/Berlin"));
    return calendar;
}

inline SleepTime berlinTime(int y, int m, int d, int h, int min = 0) {
    return berlin().moment(QDate(y, m, d), QTime(h, min));
}

// An export with the given sleep records, written into `dir`.
struct ExportRecord {
    const char* stage; // the part after HKCategoryValueSleepAnalysis
    const char* start; // "2024-03-15 01:00:00 +0100"
    const char* end;
    const char* source;
};

inline QUrl writeExport(const QTemporaryDir& dir, const std::vector<ExportRecord>& records) {
    QByteArray xml = "<?xml version=\"1.0\"?>\n<HealthData>\n";
    for (const ExportRecord& r : records)
        xml += QByteArray("<Record type=\"HKCategoryTypeIdentifierSleepAnalysis\" value=\"") +
               "HKCategoryValueSleepAnalysis" + r.stage + "\" startDate=\"" + r.start +
               "\" endDate=\"" + r.end + "\" sourceName=\"" + r.source + "\"/>\n";
    xml += "</HealthData>\n";
    const QString path = dir.filePath(QStringLiteral("export.xml"));
    writeAll(path, xml);
    return QUrl::fromLocalFile(path);
}

// Waits for the store's running import to hand over its result.
inline void finishImport(SleepStore& store) {
    QSignalSpy done(&store, &SleepStore::importingChanged);
    while (store.importing())
        ASSERT_TRUE(done.wait(60000));
}

} // namespace selvo::test
