// The session drives the sleep log's listening records while the sleep scene plays, on the
// real store and its file.
#include "session_fixture.h"
#include "sleep/FileSleepStore.h"

#include <QFile>
#include <QTemporaryDir>

namespace selvo::test {
namespace {

class SessionSleepLogTest : public SessionFixture {
  protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("local.selvo.mac/sleep-log.json"));
    FileSleepStore* log = nullptr;

    void SetUp() override {
        auto store = std::make_unique<FileSleepStore>(path);
        log = store.get();
        sleepLog = std::move(store);
        start();
    }

    SleepTime now() const { return sleepTimeFromUnix(clock.epochSeconds()); }
};

TEST_F(SessionSleepLogTest, PlayingTheSleepSceneRecordsTheListeningTimeUntilPause) {
    session->modes().select(SoundScene::focus);
    session->play();
    EXPECT_TRUE(log->archive().listening.isEmpty()) << "only the sleep scene counts";

    session->modes().select(SoundScene::sleep);
    ASSERT_EQ(log->archive().listening.size(), 1);
    const SleepTime began = now();
    EXPECT_EQ(log->archive().listening[0].start, began);
    ASSERT_TRUE(log->activeListening().has_value());

    for (int i = 0; i < 121; ++i) // 60.5 s of ticks: one checkpoint at the minute
        tick();
    EXPECT_EQ(log->archive().listening[0].end, began + 60.0);

    tick(7.0);
    session->pause();
    EXPECT_EQ(log->activeListening(), std::nullopt);
    EXPECT_EQ(log->archive().listening[0].end, now());

    // Leaving the scene while playing closes the record as well.
    session->play();
    ASSERT_EQ(log->archive().listening.size(), 2);
    tick(2.0);
    session->modes().select(SoundScene::relax);
    EXPECT_EQ(log->activeListening(), std::nullopt);
    EXPECT_EQ(log->archive().listening[1].end, now());

    session->terminate();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(SleepArchive::fromJson(file.readAll()), log->archive());
}

} // namespace
} // namespace selvo::test
