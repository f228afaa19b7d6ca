// The sleep log store on real files: first start, an unreadable log, listening checkpoints,
// diary nights, imports merged and counted, failed writes, and a writer killed mid-write.
#include "sleep/FileSleepStore.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace selvo {
namespace {

// Every time made here falls on one fixed UTC day, so two results compare by clock time alone, and
// utc(22, 59) is earlier than utc(23, 0) rather than a day later.
QDateTime utc(int h, int m, int s = 0) {
    return QDateTime(QDate(2024, 3, 14), QTime(h, m, s), QTimeZone::utc());
}

using test::readAll;
using test::writeAll;

// Keeps the permission bits together with the set-id and sticky bits. A path that can't be
// examined gives -1, which equals no real mode, so a missing file fails the comparison.
int mode(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// An export of `count` core records from source W, one hour apart from `first` on.
QByteArray exportOf(int first, int count) {
    // Record i starts i hours after midnight and lasts 1800 s, and its text depends on i alone.
    // Exports with overlapping ranges therefore share identical records: exportOf(3, 4) holds
    // hours 3 to 6, all of which exportOf(0, 10) holds too.
    QByteArray body = "<?xml version=\"1.0\"?>\n<HealthData>\n";
    for (int i = first; i < first + count; ++i) {
        const QDateTime start = utc(0, 0).addSecs(i * 3600LL);
        const auto text = [](const QDateTime& t) {
            return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000")).toLatin1();
        };
        body += "<Record type=\"HKCategoryTypeIdentifierSleepAnalysis\" sourceName=\"W\" "
                "value=\"HKCategoryValueSleepAnalysisAsleepCore\" startDate=\"" +
                text(start) + "\" endDate=\"" + text(start.addSecs(1800)) + "\"/>\n";
    }
    return body + "</HealthData>\n";
}

class FileSleepStoreTest : public ::testing::Test {
  protected:
    // Must stay declared before the two paths below, because their initialisers call it and
    // members are initialised in order of declaration.
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("data/local.selvo.mac"));
    QString log = folder + QStringLiteral("/sleep-log.json");

    QUrl exportFile(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        writeAll(path, bytes);
        return QUrl::fromLocalFile(path);
    }

    // Waits for the running import's result to arrive on this thread.
    static void finishImport(FileSleepStore& store) {
        // Waiting runs the event loop, through which the result reaches this thread. The state is
        // checked again after each signal, and a store that has already finished skips the loop. A
        // timeout leaves only this helper, not the calling test, so the test's own checks follow
        // in any case.
        QSignalSpy done(&store, &SleepStore::importingChanged);
        while (store.importing())
            ASSERT_TRUE(done.wait(60000));
    }
};

TEST_F(FileSleepStoreTest, WithoutAFileTheLogStartsEmptyAndTheFirstChangeCreatesItPrivately) {
    FileSleepStore store(log);
    EXPECT_TRUE(store.writable());
    EXPECT_EQ(store.message(), std::nullopt);
    EXPECT_EQ(store.archive(), SleepArchive());
    // A flush with no change behind it must write nothing. The next check looks at the topmost
    // missing folder, which proves that no part of the path was made.
    store.flush();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("data"))));

    QSignalSpy changed(&store, &SleepStore::archiveChanged);
    store.addDiary(100, 200, QStringLiteral("ночь"));
    // The change is announced before the flush, so listeners don't depend on the save.
    EXPECT_EQ(changed.count(), 1);
    store.flush();
    // Both levels were missing, so both are checked: a private inner folder under an open outer
    // one would not meet the rule.
    EXPECT_EQ(mode(dir.filePath(QStringLiteral("data"))), 0700);
    EXPECT_EQ(mode(folder), 0700);
    EXPECT_EQ(mode(log), 0600);
    EXPECT_EQ(SleepArchive::fromJson(readAll(log)), store.archive());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"sleep-log.json"});

    // An existing folder keeps what it allows.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0750), 0);
    // Another save into the folder, now 0750, must not tighten it back to the 0700 given to
    // folders the store makes itself.
    store.addDiary(300, 400, QString());
    store.flush();
    EXPECT_EQ(mode(folder), 0750);
    EXPECT_EQ(FileSleepStore(log).archive(), store.archive());
}

TEST_F(FileSleepStoreTest, AnUnreadableLogLeavesTheStoreReadOnlyAndTheFileUntouched) {
    // Well-formed JSON of the right shape, but with a stage the store doesn't know. One such value
    // makes the whole log unreadable instead of dropping the segment, as a later save would then
    // lose it.
    const QByteArray unknownStage =
        R"({"segments":[{"start":1,"end":2,"stage":"light","source":"W"}],"listening":[],"diary":[]})";
    const QByteArray noDiary = R"({"segments":[],"listening":[]})";
    for (const QByteArray& bytes : {unknownStage, noDiary, QByteArray("{not json")}) {
        writeAll(log, bytes);
        FileSleepStore store(log);
        EXPECT_FALSE(store.writable());
        EXPECT_EQ(store.message(), "Не удалось открыть дневник сна. Файл сохранён; новые записи "
                                   "не будут записаны поверх него.");
        EXPECT_EQ(store.archive(), SleepArchive());

        // Every kind of change is tried in turn: a night, a listening start, a checkpoint and an
        // import. Each must leave the archive empty, since a change accepted in memory could later
        // be saved over the user's file.
        store.addDiary(100, 200, QStringLiteral("x"));
        store.beginListening(utc(23, 0));
        EXPECT_EQ(store.activeListening(), std::nullopt);
        store.checkpoint(utc(23, 5), true);
        store.importHealth(exportFile(QStringLiteral("e.xml"), exportOf(0, 1)));
        // The refusal is immediate: no import is started, so there is nothing to wait for. The
        // message has moved from what went wrong on opening to why the change was refused.
        EXPECT_FALSE(store.importing());
        EXPECT_EQ(store.message(), "Дневник недоступен для записи. Исходный файл сохранён.");
        EXPECT_EQ(store.archive(), SleepArchive());
        store.flush();
        EXPECT_EQ(readAll(log), bytes);
        // The folder listing also rules out a backup copy or a temporary beside the log.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"sleep-log.json"});
    }
}

TEST_F(FileSleepStoreTest, CheckpointsMoveTheListeningEndAtMostOnceAMinuteUntilTheFinish) {
    FileSleepStore store(log);
    // Counts changes of the open record only. The total checked after the finish is 2, one for the
    // start and one for the finish, so the repeated start and the checkpoints between must not
    // signal.
    QSignalSpy active(&store, &SleepStore::activeListeningChanged);
    store.checkpoint(utc(22, 0), true); // nothing open: nothing happens
    EXPECT_TRUE(store.archive().listening.isEmpty());

    store.beginListening(utc(23, 0));
    ASSERT_EQ(store.archive().listening.size(), 1);
    // The id ties the later checks to this record: a checkpoint must extend it, not open another.
    const QUuid id = store.archive().listening[0].id;
    EXPECT_EQ(store.activeListening(), id);
    store.beginListening(utc(23, 0, 20)); // already open: unchanged
    EXPECT_EQ(store.archive().listening.size(), 1);

    // The steps build on each other, as the interval runs from the last applied end and not from
    // the last call. From 23:00:00, 30 s is refused and 60 s moves the end to 23:01:00; 23:01:59
    // is then 59 s on, and 22:59:00 is 121 s before it, so both leave it there.
    const struct {
        QDateTime at;
        QDateTime end;
    } steps[] = {
        {utc(23, 0, 30), utc(23, 0)}, // 30 s: too soon
        {utc(23, 1, 0), utc(23, 1)},  // exactly 60 s: applied
        {utc(23, 1, 59), utc(23, 1)}, // 59 s after that: too soon
        {utc(22, 59, 0), utc(23, 1)}, // the clock went back: waits as well
    };
    for (const auto& step : steps) {
        store.checkpoint(step.at, false);
        EXPECT_EQ(store.archive().listening[0].end, sleepTime(step.end))
            << step.at.toString().toStdString();
        EXPECT_EQ(store.activeListening(), id);
    }
    store.checkpoint(utc(23, 2, 10), true);
    EXPECT_EQ(store.activeListening(), std::nullopt);
    EXPECT_EQ(active.count(), 2);
    const ListeningRecord done = store.archive().listening[0];
    EXPECT_EQ(done.start, sleepTime(utc(23, 0)));
    EXPECT_EQ(done.end, sleepTime(utc(23, 2, 10)));

    // A finish before the start ends the record at its start.
    store.beginListening(utc(23, 30));
    // The finish is 20 minutes before the start. The record is kept with zero length, so its end
    // is never earlier than its start.
    store.checkpoint(utc(23, 10), true);
    EXPECT_EQ(store.archive().listening[1].end, store.archive().listening[1].start);

    // After a restart nothing is open; the records are as last written.
    store.beginListening(utc(23, 40));
    // Saves may still be pending, so the log has to be flushed before a second store reads it.
    store.flush();
    FileSleepStore reopened(log);
    EXPECT_EQ(reopened.archive(), store.archive());
    EXPECT_EQ(reopened.activeListening(), std::nullopt);
}

TEST_F(FileSleepStoreTest, DiaryNightsOfUpToFortyEightHoursAreKeptWithTheirNoteTrimmed) {
    FileSleepStore store(log);
    // The limit is inclusive: 172800 s is exactly 48 hours and is kept, while one second more is
    // dropped. A span must also be positive, so equal or reversed ends add nothing.
    store.addDiary(1000, 1000 + 172800, QStringLiteral(" \n\tслово \r\n"));
    store.addDiary(1000, 1000 + 172801, QStringLiteral("too long"));
    store.addDiary(1000, 1000, QStringLiteral("empty span"));
    store.addDiary(2000, 1000, QStringLiteral("reversed"));
    // A note is optional: the night is stored and its null note compares equal to an empty one.
    store.addDiary(5000, 6000, QString());
    ASSERT_EQ(store.archive().diary.size(), 2);
    EXPECT_EQ(store.archive().diary[0].note, "слово");
    EXPECT_EQ(store.archive().diary[1].note, "");
    EXPECT_NE(store.archive().diary[0].id, store.archive().diary[1].id);
}

TEST_F(FileSleepStoreTest, ImportsAddOnlyNewSegmentsAndSayHowMany) {
    // Four of the ten are stored already, one of them twice.
    FileSleepStore first(log);
    first.importHealth(exportFile(QStringLiteral("four.xml"), exportOf(3, 4)));
    finishImport(first);
    EXPECT_EQ(first.message(), "Добавлено записей сна: 4. Повторные записи пропущены. Другие "
                               "данные из экспорта не сохраняются.");
    first.flush();
    QByteArray doubled = readAll(log);
    // With no listening or diary entries yet, the first object that begins with "end" is a
    // segment. It has no nested object, so the next closing brace ends it. Putting its copy and a
    // comma in front of it keeps the array valid JSON.
    const qsizetype at = doubled.indexOf("{\"end\"");
    const qsizetype close = doubled.indexOf('}', at);
    doubled.insert(at, doubled.mid(at, close - at + 1) + ',');
    writeAll(log, doubled);

    FileSleepStore store(log);
    // Loading keeps the stored duplicate, 4 + 1 = 5. Only the import below collapses it.
    ASSERT_EQ(store.archive().segments.size(), 5);
    store.addDiary(10, 20, QString());
    const QUrl ten = exportFile(QStringLiteral("ten.xml"), exportOf(0, 10));
    store.importHealth(ten);
    EXPECT_TRUE(store.importing());
    EXPECT_EQ(store.message(), std::nullopt);
    finishImport(store);
    EXPECT_EQ(store.message(), "Добавлено записей сна: 6. Повторные записи пропущены. Другие "
                               "данные из экспорта не сохраняются.");
    // Hours 3 to 6 were known and the other six are new. The total is 10 and not 5 + 6 = 11
    // because merging also drops the doubled segment, which the message doesn't count.
    EXPECT_EQ(store.archive().segments.size(), 10);
    EXPECT_TRUE(std::is_sorted(store.archive().segments.begin(), store.archive().segments.end(),
                               startsEarlier));
    EXPECT_EQ(store.archive().diary.size(), 1); // imports touch only segments
    EXPECT_EQ(store.importProgress(), 1.0);

    store.importHealth(ten);
    finishImport(store);
    EXPECT_EQ(store.message(), "Добавлено записей сна: 0. Повторные записи пропущены. Другие "
                               "данные из экспорта не сохраняются.");
    store.flush();
    EXPECT_EQ(SleepArchive::fromJson(readAll(log)), store.archive());
}

TEST_F(FileSleepStoreTest, AFailedImportChangesNothingAndASecondImportWaitsForNone) {
    FileSleepStore store(log);
    store.addDiary(10, 20, QString());
    store.flush();
    const QByteArray before = readAll(log);

    // Three complete records come before the cut-off tag. None of them may reach the archive,
    // because an import is taken whole or not at all.
    const QUrl broken = exportFile(QStringLiteral("broken.xml"), exportOf(0, 3) + "<Record");
    store.importHealth(broken);
    // Ignored while the first runs; the first one's result still arrives.
    store.importHealth(exportFile(QStringLiteral("good.xml"), exportOf(0, 3)));
    finishImport(store);
    // Had the second call replaced or followed the first, good.xml would have added three segments
    // and left a success message.
    EXPECT_EQ(store.message(), description(HealthImportError::invalidXML));
    EXPECT_TRUE(store.archive().segments.isEmpty());

    store.importHealth(exportFile(QStringLiteral("none.xml"), "<HealthData/>"));
    finishImport(store);
    EXPECT_EQ(store.message(), description(HealthImportError::noSleep));

    // An address that isn't a local file ends with the same error as a broken document.
    store.importHealth(QUrl(QStringLiteral("https://example.org/export.xml")));
    finishImport(store);
    EXPECT_EQ(store.message(), description(HealthImportError::invalidXML));
    store.flush();
    EXPECT_EQ(readAll(log), before);
}

TEST_F(FileSleepStoreTest, AFailedWriteIsReportedAndTheNextChangeWritesEverything) {
    // A plain file where the log's folder should be.
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    writeAll(blocker, "x");
    const QString path = blocker + QStringLiteral("/local.selvo.mac/sleep-log.json");
    FileSleepStore store(path);
    // Made before the change, so the signal can't be missed. The wait succeeds only on a signal
    // that comes after addDiary has returned, so the failure has to be reported from the event
    // loop.
    QSignalSpy message(&store, &SleepStore::messageChanged);
    store.addDiary(10, 20, QStringLiteral("первая"));
    ASSERT_TRUE(message.wait(60000));
    EXPECT_EQ(store.message(), "Не удалось сохранить дневник: папка не найдена.");
    // Unlike a log that can't be read, a failed save doesn't lock the store, so a later change can
    // try again.
    EXPECT_TRUE(store.writable());

    ASSERT_TRUE(QFile::remove(blocker));
    store.addDiary(30, 40, QStringLiteral("вторая"));
    store.flush();
    const auto written = SleepArchive::fromJson(readAll(path));
    ASSERT_TRUE(written.has_value());
    // The first night was never on disk, so finding both shows that a save writes the whole
    // archive and not just the latest change.
    EXPECT_EQ(written->diary.size(), 2);
}

TEST_F(FileSleepStoreTest, AWriterKilledMidWriteLeavesTheOldLogOrTheNewOne) {
    for (int round = 1; round <= 4; ++round) {
        // Each round needs a fresh log, or nights left by the round before could satisfy the
        // checks without any new write.
        QFile::remove(log);
        QProcess writer;
        writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer.start(QStringLiteral(SELVO_SLEEP_LOG_WRITER), {log});
        ASSERT_TRUE(writer.waitForStarted());
        // The writer reports each finished write; the kill lands in one of the next.
        int written = 0;
        // Stops as soon as the wanted write is reported, even if more lines are waiting, so the
        // kill follows a different number of writes in each round.
        while (written < round) {
            if (!writer.canReadLine()) {
                ASSERT_TRUE(writer.waitForReadyRead(60000));
            }
            while (writer.canReadLine() && written < round)
                written = writer.readLine().trimmed().toInt();
        }
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished(60000));

        const auto archive = SleepArchive::fromJson(readAll(log));
        ASSERT_TRUE(archive.has_value()) << round;
        // More nights than reported are fine, as the writer may have finished further writes
        // before the kill. Fewer would mean that a write it had reported was lost.
        ASSERT_GE(archive->diary.size(), written) << round;
        // Night i starts at i, so this catches gaps, repeats and changes of order that the count
        // alone would miss.
        for (qsizetype i = 0; i < archive->diary.size(); ++i)
            EXPECT_EQ(archive->diary[i].start, double(i)) << round;
        FileSleepStore reopened(log);
        // Whatever the killed writer left beside the log must not stop the next store from
        // writing.
        EXPECT_TRUE(reopened.writable());
    }
}

} // namespace
} // namespace selvo
