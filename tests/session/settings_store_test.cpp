// The settings store: how each kind reads, and the file store's life on disk.
#include "session/FileSettingsStore.h"
#include "session/MemorySettingsStore.h"
#include "support/ManualScheduler.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace selvo {
namespace {

// A double holds 53 bits of mantissa, so 2^63 - 1 cannot pass through one unchanged: it would
// round to 2^63. Using the extremes as test values shows whether an integer stays an integer all
// the way to disk and back.
constexpr std::int64_t kMaxInt = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMinInt = std::numeric_limits<std::int64_t>::min();
constexpr double kInf = std::numeric_limits<double>::infinity();

using test::readAll;
using test::writeAll;

// Reading never fails: a missing key or a value of the wrong kind gives the kind's zero value
// (false, 0, 0.0 or empty). Integer and real are the one pair that convert into each other.
TEST(SettingsStoreReading, EachAccessorReadsItsOwnKindAndNumbersAcrossIntegerAndReal) {
    MemorySettingsStore s;
    s.setBool(QStringLiteral("bool"), true);
    s.setInteger(QStringLiteral("int"), 7);
    s.setReal(QStringLiteral("real"), 3.9);
    // Paired with 3.9 to fix the rounding: reals are cut toward zero, so -3.9 reads as -3, where
    // rounding down would give -4.
    s.setReal(QStringLiteral("negative"), -3.9);
    s.setReal(QStringLiteral("nan"), std::nan(""));
    s.setReal(QStringLiteral("huge"), 1e300);
    s.setReal(QStringLiteral("-inf"), -kInf);
    // A string that looks like a number is still a string: its integer and real readings are
    // expected to be 0, not 7.
    s.setString(QStringLiteral("text"), QStringLiteral("7"));
    s.setData(QStringLiteral("data"), QByteArray("{\"a\":1}"));

    struct Case {
        const char* key;
        bool asBool;
        std::int64_t asInteger;
        double asReal;
        const char* asString;
        const char* asData;
    };
    // Each row gives one key and what all five accessors must return for it. Reals outside the
    // integer range clamp to the nearest end: 1e300 reads as kMaxInt and minus infinity as
    // kMinInt. A bool does not count as a number, so "bool" reads as 0, not 1.
    for (const Case& c : {
             Case{"bool", true, 0, 0.0, "", ""},
             Case{"int", false, 7, 7.0, "", ""},
             Case{"real", false, 3, 3.9, "", ""},
             Case{"negative", false, -3, -3.9, "", ""},
             Case{"huge", false, kMaxInt, 1e300, "", ""},
             Case{"-inf", false, kMinInt, -kInf, "", ""},
             Case{"text", false, 0, 0.0, "7", ""},
             Case{"data", false, 0, 0.0, "", "{\"a\":1}"},
             Case{"missing", false, 0, 0.0, "", ""},
         }) {
        SCOPED_TRACE(c.key);
        const QString key = QString::fromUtf8(c.key);
        // A key of any kind counts as present. This is how a caller tells a stored false or 0 from
        // a missing value, since the accessors return the same for both.
        EXPECT_EQ(s.contains(key), std::string_view(c.key) != "missing");
        EXPECT_EQ(s.boolValue(key), c.asBool);
        EXPECT_EQ(s.integerValue(key), c.asInteger);
        EXPECT_EQ(s.realValue(key), c.asReal);
        EXPECT_EQ(s.stringValue(key), QString::fromUtf8(c.asString));
        EXPECT_EQ(s.dataValue(key), QByteArray(c.asData));
    }
    // NaN is kept out of the table because it compares unequal to itself, so EXPECT_EQ on the real
    // value would fail. As an integer it has no nearest end to clamp to and reads as 0.
    EXPECT_EQ(s.integerValue(QStringLiteral("nan")), 0);
    EXPECT_TRUE(std::isnan(s.realValue(QStringLiteral("nan"))));

    s.remove(QStringLiteral("int"));
    EXPECT_FALSE(s.contains(QStringLiteral("int")));
}

// Gives each test a temporary directory of its own, so the settings file and its set-aside copies
// start from nothing and vanish with the fixture.
class FileSettingsStoreTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    // The "selvo" subfolder does not exist at first. Tests that begin with a plain write therefore
    // also need the store to create it.
    QString path() const { return dir.filePath(QStringLiteral("selvo/settings.json")); }
    QDir folder() const { return QFileInfo(path()).absoluteDir(); }
    // The damaged files set aside, oldest first.
    QStringList backups() const {
        // The pattern ends in a hyphen before the star, so a file named just
        // "settings.json.corrupt" is not listed. Sorting by name gives age order because the names
        // carry date and time.
        return folder().entryList({QStringLiteral("settings.json.corrupt-*")}, QDir::Files,
                                  QDir::Name);
    }
    // Returns empty bytes both when there is no backup and when the newest one is empty, so check
    // the count first where that difference matters.
    QByteArray newestBackup() const {
        const QStringList all = backups();
        return all.isEmpty() ? QByteArray() : readAll(folder().filePath(all.last()));
    }
    void removeBackups() const {
        for (const QString& name : backups())
            QFile::remove(folder().filePath(name));
    }
};

TEST_F(FileSettingsStoreTest, EveryKindAndValueComesBackFromDiskAsItWasWritten) {
    // The length is given explicitly because the data starts with a zero byte, at which a plain C
    // string would end. The 17 are three raw bytes, 13 characters of JSON text and the newline.
    // 0xff and 0x80 are not valid UTF-8 here, so the bytes cannot be stored as ordinary text.
    const QByteArray bytes("\x00\xff\x80{\"lastMix\":1}\n", 17);
    {
        // The inner scope matters: this store is gone before the second one opens the same path,
        // so the values checked below come from the file.
        FileSettingsStore s(path());
        s.setBool(QStringLiteral("adaptive"), false);
        s.setInteger(QStringLiteral("appearanceSelection"), -1);
        s.setInteger(QStringLiteral("max"), kMaxInt);
        s.setInteger(QStringLiteral("min"), kMinInt);
        s.setReal(QStringLiteral("volume"), 0.1);
        s.setReal(QStringLiteral("whole"), 5.0);
        // The smallest positive double. Any loss of precision in the written text could turn it
        // into zero.
        s.setReal(QStringLiteral("tiny"), 4.9e-324);
        // JSON has no number for NaN or the infinities, so these three need a form of their own in
        // the file and must still come back as reals.
        s.setReal(QStringLiteral("nan"), std::nan(""));
        s.setReal(QStringLiteral("inf"), kInf);
        s.setReal(QStringLiteral("-inf"), -kInf);
        s.setReal(QStringLiteral("-0"), -0.0);
        s.setString(QStringLiteral("scene"), QStringLiteral("Сон 🌙"));
        s.setString(QStringLiteral("empty"), QString());
        s.setData(QStringLiteral("lastMix"), bytes);
        EXPECT_TRUE(s.lastError().isEmpty());
    }
    FileSettingsStore s(path());
    EXPECT_TRUE(s.lastError().isEmpty()) << s.lastError().toStdString();

    // Gives the stored kind as the variant's index: 0 bool, 1 integer, 2 real, 3 string, 4 data.
    // The value accessors alone would not notice 5.0 coming back as integer 5, since they convert
    // between the two. The key must exist, as the result of value() is dereferenced unchecked.
    auto kindOf = [&](const char* key) { return s.value(QString::fromUtf8(key))->index(); };
    EXPECT_EQ(s.boolValue(QStringLiteral("adaptive")), false);
    EXPECT_EQ(kindOf("adaptive"), 0u);
    EXPECT_EQ(s.integerValue(QStringLiteral("appearanceSelection")), -1);
    EXPECT_EQ(s.integerValue(QStringLiteral("max")), kMaxInt);
    EXPECT_EQ(s.integerValue(QStringLiteral("min")), kMinInt);
    EXPECT_EQ(kindOf("max"), 1u);
    EXPECT_EQ(s.realValue(QStringLiteral("volume")), 0.1);
    EXPECT_EQ(s.realValue(QStringLiteral("whole")), 5.0);
    EXPECT_EQ(kindOf("whole"), 2u) << "a whole real must stay a real";
    EXPECT_EQ(s.realValue(QStringLiteral("tiny")), 4.9e-324);
    EXPECT_TRUE(std::isnan(s.realValue(QStringLiteral("nan"))));
    EXPECT_EQ(kindOf("nan"), 2u);
    EXPECT_EQ(s.realValue(QStringLiteral("inf")), kInf);
    EXPECT_EQ(s.realValue(QStringLiteral("-inf")), -kInf);
    // -0.0 == 0.0 is true, so comparing values would miss a lost sign; the sign bit is tested
    // instead.
    EXPECT_TRUE(std::signbit(s.realValue(QStringLiteral("-0"))));
    EXPECT_EQ(s.stringValue(QStringLiteral("scene")), QStringLiteral("Сон 🌙"));
    // An empty string reads the same as a missing key, so presence and kind are checked rather
    // than the value.
    EXPECT_TRUE(s.contains(QStringLiteral("empty")));
    EXPECT_EQ(kindOf("empty"), 3u);
    EXPECT_EQ(s.dataValue(QStringLiteral("lastMix")), bytes);
    EXPECT_EQ(kindOf("lastMix"), 4u);
}

TEST_F(FileSettingsStoreTest, ARemovedKeyStaysRemovedAfterAReload) {
    {
        FileSettingsStore s(path());
        s.setString(QStringLiteral("retailSnapshot.v1"), QStringLiteral("x"));
        s.setBool(QStringLiteral("cycles"), true);
        s.remove(QStringLiteral("retailSnapshot.v1"));
    }
    FileSettingsStore s(path());
    EXPECT_FALSE(s.contains(QStringLiteral("retailSnapshot.v1")));
    EXPECT_TRUE(s.boolValue(QStringLiteral("cycles")));
}

// Damage to the file as a whole loses all of it, with no attempt to rescue parts. The first case
// is cut off two braces early, and its volume of 0.3, though legible, must not be used. Other
// cases are valid JSON of the wrong shape: an array at the top, another format name, values that
// are not an object, or no version.
TEST_F(FileSettingsStoreTest, ACorruptFileIsReportedKeptAsideAndLeavesTheDefaults) {
    const QByteArray cases[] = {
        "{\"format\":\"selvo.settings\",\"version\":1,\"values\":{\"volume\":{\"real\":0.3}",
        "\x00\x01garbage",
        "[1,2,3]",
        "{\"format\":\"other\",\"version\":1,\"values\":{}}",
        "{\"format\":\"selvo.settings\",\"version\":1,\"values\":[]}",
        "{\"format\":\"selvo.settings\",\"values\":{}}",
        "",
    };
    for (const QByteArray& text : cases) {
        SCOPED_TRACE(text.toStdString());
        // Clears what the previous case left, so that exactly one backup can be expected for this
        // one.
        removeBackups();
        writeAll(path(), text);
        {
            FileSettingsStore s(path());
            EXPECT_FALSE(s.contains(QStringLiteral("volume")));
            EXPECT_EQ(s.realValue(QStringLiteral("volume")), 0.0);
            EXPECT_TRUE(s.loadProblem().contains(QStringLiteral("повреждён")))
                << s.loadProblem().toStdString();
            // Stops here if the count is wrong, because first() below needs an entry. For the
            // empty text the count is also the real proof, as newestBackup() returns empty bytes
            // without any backup too.
            ASSERT_EQ(backups().size(), 1);
            EXPECT_TRUE(s.loadProblem().contains(backups().first()));
            EXPECT_EQ(newestBackup(), text);
            // The damaged file is moved away, not copied, so a later start does not find the same
            // damage again.
            EXPECT_FALSE(QFile::exists(path()));

            // Life goes on with a fresh file.
            s.setReal(QStringLiteral("volume"), 0.8);
        }
        FileSettingsStore again(path());
        EXPECT_TRUE(again.lastError().isEmpty());
        EXPECT_EQ(again.realValue(QStringLiteral("volume")), 0.8);
        QFile::remove(path());
    }
}

// Three of the four earlier files match the backup pattern. Starts 1 and 2 bring the count from 3
// to 5; starts 3 and 4 each push out the oldest, first 000000 and then 000001. Left are 000001-2
// and the four new ones.
TEST_F(FileSettingsStoreTest, EveryCorruptStartKeepsABackupOfItsOwnUpToTheLastFive) {
    // Set aside by earlier runs; "settings.json.corrupt" is the name older versions used.
    const QStringList earlier{"settings.json.corrupt", "settings.json.corrupt-20200101-000000",
                              "settings.json.corrupt-20200101-000001",
                              "settings.json.corrupt-20200101-000001-2"};
    for (const QString& name : earlier)
        writeAll(folder().filePath(name), name.toUtf8());

    // Corrupt starts in quick succession, within one second as often as not.
    for (int start = 1; start <= 4; ++start) {
        writeAll(path(), "broken " + QByteArray::number(start));
        FileSettingsStore s(path());
        EXPECT_FALSE(s.loadProblem().isEmpty());
        // Holds for backups made within the same second too: a later one must neither overwrite an
        // earlier one nor sort before it.
        EXPECT_EQ(newestBackup(), "broken " + QByteArray::number(start));
        if (start == 2) {
            // Two corrupt starts in a row: both are there, beside the older ones.
            const QStringList now = backups();
            EXPECT_EQ(now.size(), 5);
            for (const QString& name : earlier.mid(1))
                EXPECT_TRUE(now.contains(name)) << name.toStdString();
        }
    }
    // Only the five newest are kept, and never the older file of another name.
    const QStringList kept = backups();
    ASSERT_EQ(kept.size(), FileSettingsStore::keptBackups);
    EXPECT_FALSE(kept.contains(QStringLiteral("settings.json.corrupt-20200101-000000")));
    EXPECT_FALSE(kept.contains(QStringLiteral("settings.json.corrupt-20200101-000001")));
    EXPECT_TRUE(kept.contains(QStringLiteral("settings.json.corrupt-20200101-000001-2")));
    EXPECT_EQ(readAll(folder().filePath(QStringLiteral("settings.json.corrupt"))),
              "settings.json.corrupt");
    // Backup names depend on the time of the run, so the new files are recognised by content. A
    // backup overwritten by another would leave its text missing from the set.
    QSet<QByteArray> contents;
    for (const QString& name : kept)
        contents.insert(readAll(folder().filePath(name)));
    for (int start = 1; start <= 4; ++start)
        EXPECT_TRUE(contents.contains("broken " + QByteArray::number(start))) << start;
}

// Here the document itself is sound and only single entries are bad, so loading goes entry by
// entry. The four bad ones are a text as a real, a number as a bool, two kinds in one entry, and
// undecodable data.
TEST_F(FileSettingsStoreTest, UnreadableEntriesAreDroppedTheRestIsKeptAndTheFileIsCopiedAside) {
    const QByteArray text = R"({"format":"selvo.settings","version":1,"values":{
        "volume":{"real":0.3},
        "wakeHour":{"real":"soon"},
        "adaptive":{"bool":1},
        "two":{"bool":true,"integer":1},
        "lastMix":{"data":"***"},
        "scene":{"string":"Сон"}}})";
    writeAll(path(), text);
    FileSettingsStore s(path());
    EXPECT_EQ(s.realValue(QStringLiteral("volume")), 0.3);
    EXPECT_EQ(s.stringValue(QStringLiteral("scene")), QStringLiteral("Сон"));
    for (const char* key : {"wakeHour", "adaptive", "two", "lastMix"})
        EXPECT_FALSE(s.contains(QString::fromUtf8(key))) << key;
    EXPECT_TRUE(s.loadProblem().contains(QStringLiteral("Часть настроек не прочитана")));
    ASSERT_EQ(backups().size(), 1);
    EXPECT_EQ(newestBackup(), text);
    // Unlike a wholly damaged file, this one stays in place and is copied: its good entries are
    // still needed, and loading alone must not change it.
    EXPECT_EQ(readAll(path()), text) << "nothing is written before a change";

    // A change writes the readable part; the copy stays.
    s.setReal(QStringLiteral("volume"), 0.4);
    EXPECT_EQ(FileSettingsStore(path()).realValue(QStringLiteral("volume")), 0.4);
    EXPECT_EQ(newestBackup(), text);
}

// Time moves only through the manual scheduler, so each delay is exact and pendingCount() shows
// how many saves are waiting.
TEST_F(FileSettingsStoreTest, DeliberateChangesAreSavedPromptlyContinuousOnesWithinSeconds) {
    test::ManualScheduler scheduler;
    FileSettingsStore s(path(), &scheduler);
    // Reads through a second store opened on the same path, so it sees what was saved and not what
    // the first store holds in memory. A key not yet saved reads as 0.0.
    auto onDisk = [&](const char* key) {
        return FileSettingsStore(path()).realValue(QString::fromUtf8(key));
    };

    // A deliberate change, and the burst it belongs to: saved once, well within a second.
    s.setReal(QStringLiteral("volume"), 0.1);
    s.setReal(QStringLiteral("volume"), 0.2);
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_TRUE(s.hasPendingWrites());
    EXPECT_EQ(scheduler.pendingCount(), 1);
    EXPECT_LT(scheduler.nextDelay(), 1.0);
    // Runs the clock just up to the waiting save. Both changes share it, so the later value, 0.2,
    // is the one written.
    scheduler.advance(scheduler.nextDelay());
    EXPECT_EQ(onDisk("volume"), 0.2);
    EXPECT_FALSE(s.hasPendingWrites());

    // Continuous input is gathered: one save for the whole drag, under five seconds after its
    // first step.
    for (int step = 1; step <= 20; ++step) {
        // Changes made while this object lives count as continuous. It ends with each step, yet
        // the next step must not start the delay afresh.
        const auto gathering = s.gather();
        s.setReal(QStringLiteral("balance"), step / 20.0);
        scheduler.advance(0.1);
    }
    EXPECT_FALSE(FileSettingsStore(path()).contains(QStringLiteral("balance")));
    EXPECT_EQ(scheduler.pendingCount(), 1);
    // The 20 steps of 0.1 s took 2 s, so 3 s more reaches 5 s after the first step. A delay
    // restarted by each step would run from the last one at 1.9 s.
    scheduler.advance(5.0 - 2.0);
    EXPECT_EQ(onDisk("balance"), 1.0);
    EXPECT_EQ(scheduler.pendingCount(), 0);

    // A deliberate change during gathering brings the save forward, with what was gathered.
    {
        const auto gathering = s.gather();
        s.setReal(QStringLiteral("balance"), 0.3);
    }
    // Made after the gathering scope has closed, so it counts as deliberate. The waiting save is
    // replaced, not joined by a second one, and the pending count is 0 once it has run.
    s.setBool(QStringLiteral("adaptive"), false);
    scheduler.advance(1.0);
    EXPECT_EQ(onDisk("balance"), 0.3);
    EXPECT_FALSE(FileSettingsStore(path()).boolValue(QStringLiteral("adaptive")));
    EXPECT_EQ(scheduler.pendingCount(), 0);

    // Quit flushes at once.
    s.setBool(QStringLiteral("adaptive"), true);
    s.flush();
    EXPECT_EQ(scheduler.pendingCount(), 0);
    EXPECT_TRUE(FileSettingsStore(path()).boolValue(QStringLiteral("adaptive")));

    // Writing the same value again schedules nothing.
    s.setBool(QStringLiteral("adaptive"), true);
    EXPECT_EQ(scheduler.pendingCount(), 0);
}

// Without a scheduler each change is saved inside the setter, so a failure is known as soon as
// setReal() returns.
TEST_F(FileSettingsStoreTest, AFailingSaveIsReportedOnceAndRetriedByTheNextChange) {
    // A file where the settings folder should be: nothing can be written there.
    const QString blocker = dir.filePath(QStringLiteral("selvo"));
    writeAll(blocker, "not a folder");
    QStringList reports;
    {
        FileSettingsStore s(path());
        s.setOnSaveFailure([&](const QString& message) { reports.append(message); });
        s.setReal(QStringLiteral("volume"), 0.4);
        ASSERT_EQ(reports.size(), 1);
        EXPECT_EQ(reports[0], QStringLiteral("Настройки не сохранены: папка не найдена. Selvo "
                                             "попробует ещё раз при следующем изменении."));
        EXPECT_EQ(s.lastError(), reports[0]);
        // The value that could not be written is kept as pending, which is what lets a later
        // change save it as well.
        EXPECT_TRUE(s.hasPendingWrites());

        // Still failing: not reported again.
        s.setBool(QStringLiteral("cycles"), false);
        EXPECT_EQ(reports.size(), 1);

        // The next change after the cause is gone saves everything pending.
        QFile::remove(blocker);
        s.setBool(QStringLiteral("adaptive"), true);
        EXPECT_TRUE(s.lastError().isEmpty());
        EXPECT_FALSE(s.hasPendingWrites());
        const FileSettingsStore saved(path());
        EXPECT_EQ(saved.realValue(QStringLiteral("volume")), 0.4);
        // Checks presence because the stored value is false, which a missing key would also give.
        EXPECT_TRUE(saved.contains(QStringLiteral("cycles")));

        // A failure after a success is reported again.
        QDir(dir.filePath(QStringLiteral("selvo"))).removeRecursively();
        writeAll(blocker, "not a folder");
        s.setReal(QStringLiteral("volume"), 0.6);
        EXPECT_EQ(reports.size(), 2);

        // With the cause gone, the pending 0.6 is left to the store's destructor at the end of
        // this scope; no further change triggers it.
        QFile::remove(blocker);
    }
    // The store's own last save, as it goes, retries as well.
    EXPECT_EQ(FileSettingsStore(path()).realValue(QStringLiteral("volume")), 0.6);
    EXPECT_EQ(reports.size(), 2);
}

TEST_F(FileSettingsStoreTest, PendingWritesAreSavedWhenTheStoreGoesAwayAndNothingRunsLater) {
    test::ManualScheduler scheduler;
    {
        // The first of the two delays applies to ordinary changes, as nextDelay() shows below; 1.0
        // replaces the default so that the test can count on it.
        FileSettingsStore s(path(), &scheduler, {1.0, 4.0});
        s.setReal(QStringLiteral("volume"), 0.3);
        scheduler.advance(1.0);
        // A change after the delayed save starts a new delay of its own.
        s.setReal(QStringLiteral("volume"), 0.6);
        EXPECT_EQ(scheduler.pendingCount(), 1);
        EXPECT_DOUBLE_EQ(scheduler.nextDelay(), 1.0);
    }
    EXPECT_EQ(FileSettingsStore(path()).realValue(QStringLiteral("volume")), 0.6);
    // The save that was due later belonged to the store: it must not run into it.
    EXPECT_EQ(scheduler.pendingCount(), 0);
    // Goes past both delays given above, so a callback left behind would run now, after the store
    // is gone.
    scheduler.advance(5.0);
}

TEST_F(FileSettingsStoreTest, TheFileIsReadableByItsOwnerOnly) {
    constexpr auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    // QFileInfo also reports the current user's rights as separate flags. Masking them out leaves
    // owner, group and others, which can be compared exactly with ownerOnly.
    const auto mode = [&] {
        return QFileInfo(path()).permissions() &
               (ownerOnly | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup |
                QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
    };
    {
        FileSettingsStore s(path());
        s.setBool(QStringLiteral("cycles"), true);
    }
    EXPECT_EQ(mode(), ownerOnly);

    // A file left world-readable by an older run is tightened by the next save.
    ASSERT_TRUE(QFile::setPermissions(path(), ownerOnly | QFile::ReadGroup | QFile::ReadOther));
    {
        FileSettingsStore s(path());
        // The value has to differ from the stored one: writing the same value again would cause no
        // save, and the permissions would stay as they were.
        s.setBool(QStringLiteral("cycles"), false);
    }
    EXPECT_EQ(mode(), ownerOnly);
    EXPECT_FALSE(FileSettingsStore(path()).boolValue(QStringLiteral("cycles")));
}

TEST(FileSettingsStorePath, LivesInTheXdgConfigDirectory) {
    QTemporaryDir home;
    // The variable belongs to the whole process, so it is put back for the tests that follow. The
    // check in between is an EXPECT, which lets the test go on to that step even when it fails.
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    EXPECT_EQ(FileSettingsStore::defaultPath(),
              home.filePath(QStringLiteral("selvo/settings.json")));
    // A null result means the variable was not set, an empty one that it was set to nothing; each
    // state is restored as it was.
    if (before.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", before);
}

} // namespace
} // namespace selvo
