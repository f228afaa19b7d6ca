// The settings store: how each kind reads, and the file store's life on disk.
#include "session/FileSettingsStore.h"
#include "session/MemorySettingsStore.h"
#include "support/ManualScheduler.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace selvo {
namespace {

constexpr std::int64_t kMaxInt = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMinInt = std::numeric_limits<std::int64_t>::min();
constexpr double kInf = std::numeric_limits<double>::infinity();

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

TEST(SettingsStoreReading, EachAccessorReadsItsOwnKindAndNumbersAcrossIntegerAndReal) {
    MemorySettingsStore s;
    s.setBool(QStringLiteral("bool"), true);
    s.setInteger(QStringLiteral("int"), 7);
    s.setReal(QStringLiteral("real"), 3.9);
    s.setReal(QStringLiteral("negative"), -3.9);
    s.setReal(QStringLiteral("nan"), std::nan(""));
    s.setReal(QStringLiteral("huge"), 1e300);
    s.setReal(QStringLiteral("-inf"), -kInf);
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
        EXPECT_EQ(s.contains(key), std::string_view(c.key) != "missing");
        EXPECT_EQ(s.boolValue(key), c.asBool);
        EXPECT_EQ(s.integerValue(key), c.asInteger);
        EXPECT_EQ(s.realValue(key), c.asReal);
        EXPECT_EQ(s.stringValue(key), QString::fromUtf8(c.asString));
        EXPECT_EQ(s.dataValue(key), QByteArray(c.asData));
    }
    EXPECT_EQ(s.integerValue(QStringLiteral("nan")), 0);
    EXPECT_TRUE(std::isnan(s.realValue(QStringLiteral("nan"))));

    s.remove(QStringLiteral("int"));
    EXPECT_FALSE(s.contains(QStringLiteral("int")));
}

class FileSettingsStoreTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("selvo/settings.json")); }
    QString aside() const { return path() + QStringLiteral(".corrupt"); }
};

TEST_F(FileSettingsStoreTest, EveryKindAndValueComesBackFromDiskAsItWasWritten) {
    const QByteArray bytes("\x00\xff\x80{\"lastMix\":1}\n", 17);
    {
        FileSettingsStore s(path());
        s.setBool(QStringLiteral("adaptive"), false);
        s.setInteger(QStringLiteral("appearanceSelection"), -1);
        s.setInteger(QStringLiteral("max"), kMaxInt);
        s.setInteger(QStringLiteral("min"), kMinInt);
        s.setReal(QStringLiteral("volume"), 0.1);
        s.setReal(QStringLiteral("whole"), 5.0);
        s.setReal(QStringLiteral("tiny"), 4.9e-324);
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
    EXPECT_TRUE(std::signbit(s.realValue(QStringLiteral("-0"))));
    EXPECT_EQ(s.stringValue(QStringLiteral("scene")), QStringLiteral("Сон 🌙"));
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
        QFile::remove(aside());
        writeAll(path(), text);
        {
            FileSettingsStore s(path());
            EXPECT_FALSE(s.contains(QStringLiteral("volume")));
            EXPECT_EQ(s.realValue(QStringLiteral("volume")), 0.0);
            EXPECT_TRUE(s.lastError().contains(QStringLiteral("повреждён")))
                << s.lastError().toStdString();
            EXPECT_TRUE(s.lastError().contains(QStringLiteral("settings.json.corrupt")));
            EXPECT_EQ(readAll(aside()), text);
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
    EXPECT_FALSE(s.lastError().isEmpty());
    EXPECT_EQ(readAll(aside()), text);
    EXPECT_EQ(readAll(path()), text) << "nothing is written before a change";
}

TEST_F(FileSettingsStoreTest, WritesAreGatheredUntilTheDelayOrAFlush) {
    test::ManualScheduler scheduler;
    FileSettingsStore s(path(), &scheduler, 1.0);
    s.setReal(QStringLiteral("volume"), 0.1);
    s.setReal(QStringLiteral("volume"), 0.2);
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_TRUE(s.hasPendingWrites());
    EXPECT_EQ(scheduler.pendingCount(), 1);

    scheduler.advance(0.9);
    EXPECT_FALSE(QFile::exists(path()));
    scheduler.advance(0.1);
    EXPECT_EQ(FileSettingsStore(path()).realValue(QStringLiteral("volume")), 0.2);
    EXPECT_FALSE(s.hasPendingWrites());

    // Quit flushes at once.
    s.setBool(QStringLiteral("adaptive"), true);
    s.flush();
    EXPECT_EQ(scheduler.pendingCount(), 0);
    EXPECT_TRUE(FileSettingsStore(path()).boolValue(QStringLiteral("adaptive")));

    // Writing the same value again schedules nothing.
    s.setBool(QStringLiteral("adaptive"), true);
    EXPECT_EQ(scheduler.pendingCount(), 0);
}

TEST_F(FileSettingsStoreTest, AFailedSaveIsReportedAndRetriedByTheNextFlush) {
    // A directory where the settings folder should be: nothing can be written there.
    writeAll(dir.filePath(QStringLiteral("selvo")), "not a folder");
    {
        FileSettingsStore s(path());
        s.setReal(QStringLiteral("volume"), 0.4);
        EXPECT_TRUE(s.lastError().contains(QStringLiteral("Не удалось сохранить настройки")));
        EXPECT_TRUE(s.hasPendingWrites());

        QFile::remove(dir.filePath(QStringLiteral("selvo")));
        s.flush();
        EXPECT_TRUE(s.lastError().isEmpty());
    }
    EXPECT_EQ(FileSettingsStore(path()).realValue(QStringLiteral("volume")), 0.4);
}

TEST_F(FileSettingsStoreTest, PendingWritesAreSavedWhenTheStoreGoesAwayAndNothingRunsLater) {
    test::ManualScheduler scheduler;
    {
        FileSettingsStore s(path(), &scheduler, 1.0);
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
    scheduler.advance(5.0);
}

TEST_F(FileSettingsStoreTest, TheFileIsReadableByItsOwnerOnly) {
    constexpr auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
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
        s.setBool(QStringLiteral("cycles"), false);
    }
    EXPECT_EQ(mode(), ownerOnly);
    EXPECT_FALSE(FileSettingsStore(path()).boolValue(QStringLiteral("cycles")));
}

TEST(FileSettingsStorePath, LivesInTheXdgConfigDirectory) {
    QTemporaryDir home;
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    EXPECT_EQ(FileSettingsStore::defaultPath(),
              home.filePath(QStringLiteral("selvo/settings.json")));
    if (before.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", before);
}

} // namespace
} // namespace selvo
