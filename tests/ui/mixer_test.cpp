// The studio's mixer, favourites, timer panel and footer over a session on stand-ins: every
// slider step is one clamped write of the mix, the beat presets bring a silent tone in, the
// reset goes back to the scene's preset, favourites follow the session's list row by row and
// travel through a mix file on disk, and every timer choice closes its popover.
#include "adaptation/HeartRateClient.h"
#include "session/AdaptationServices.h"
#include "session/ModesController.h"
#include "session/ProgrammesController.h"
#include "support/FakeBluetoothCentral.h"
#include "support/FakeFileDialogs.h"
#include "ui/shell/ViewState.h"
#include "ui/studio/FavoritesModel.h"
#include "ui/studio/MixerModel.h"
#include "ui/studio/StudioFooterModel.h"
#include "ui/studio/TimerPanelModel.h"
#include "ui_session.h"

#include "model/Json.h"
#include "model/MusicTheme.h"
#include "programmes/RitualDefinition.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace selvo::test {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Keeps the values in memory and every mix stored as "lastMix", in order.
class MixRecordingStore final : public SettingsStore {
  public:
    std::optional<SettingValue> value(const QString& key) const override {
        return inner.value(key);
    }
    // The value goes into `inner` first and is read back from there as JSON, so `saved` holds what
    // was really stored. A mix that can't be read is recorded as a default Mix, which keeps the
    // number of entries equal to the number of writes.
    void setValue(const QString& key, const SettingValue& v) override {
        inner.setValue(key, v);
        if (key == QLatin1String("lastMix"))
            saved.push_back(
                Mix::fromJson(json::parseObject(inner.dataValue(key)).value_or(QJsonObject()))
                    .value_or(Mix{}));
    }
    void remove(const QString& key) override { inner.remove(key); }

    MemorySettingsStore inner;
    // One entry for each write of "lastMix", also when the mix is the same as before. It grows
    // until writesOf() clears it.
    std::vector<Mix> saved;
};

// The order of the members matters: the session's environment points at `store`, and `mixer` works
// on the session, so each is declared after what it uses and destroyed before it.
class MixerTest : public ::testing::Test {
  protected:
    MixRecordingStore store;
    UiSession s{{}, [this](UiSession&, SessionEnvironment& env) { env.defaults = &store; }};
    Session& session = *s.session;
    MixerModel mixer{session};

    // The listener's own mix from the start: the sound mode that owned it lets go on the first
    // change, and stores the mix once more as it does.
    void SetUp() override {
        // Any change of the mix would do here; the seed is taken because no test below compares it
        // with a fixed number.
        setMix([](Mix& m) { m.seed += 1; });
        ASSERT_FALSE(session.modes().modeConfigured());
    }

    // Changes a copy of the whole mix and hands it back in one call, so several fields set in
    // `change` reach the session together.
    void setMix(auto change) {
        Mix m = session.mix();
        change(m);
        session.setMix(m);
    }
    // The mixes stored by `action`.
    std::vector<Mix> writesOf(const std::function<void()>& action) {
        // Clearing first leaves just the writes made by `action`. The result is a copy, so a later
        // call does not disturb it.
        store.saved.clear();
        action();
        return store.saved;
    }
};

TEST_F(MixerTest, EveryLevelIsHeldToZeroToOneInOneWriteOfTheMix) {
    // Both NaN and infinity are stored as 0, so infinity is not taken for a very large number and
    // held to 1, as 1.7 is.
    const struct {
        double in, stored;
    } cases[] = {{1.7, 1.0}, {-0.2, 0.0}, {nan, 0.0}, {inf, 0.0}, {0.42, 0.42}};
    for (const SoundLayer layer :
         {SoundLayer::noise, SoundLayer::rain, SoundLayer::ocean, SoundLayer::pulse}) {
        for (const auto& c : cases) {
            // The cases -0.2, NaN and infinity follow one another and all store 0, so one write is
            // expected even when the level stays the same.
            const auto writes = writesOf([&] { mixer.card(layer).setLevel(c.in); });
            ASSERT_EQ(writes.size(), 1u) << rawValue(layer).toStdString() << ' ' << c.in;
            EXPECT_EQ(writes.front().level(layer), c.stored) << rawValue(layer).toStdString();
            EXPECT_EQ(session.mix().level(layer), c.stored);
        }
    }
    // The binaural level is a field of its own and not a layer card, so it goes through the same
    // cases separately.
    for (const auto& c : cases) {
        const auto writes = writesOf([&] { mixer.setBinaural(c.in); });
        ASSERT_EQ(writes.size(), 1u) << c.in;
        EXPECT_EQ(writes.front().binaural, c.stored) << c.in;
    }
}

TEST_F(MixerTest, TheFrequenciesAndTheTempoStayInTheirSliderRanges) {
    // Each setter is paired with the field it writes and gets a value below its range, one above
    // it and one inside. The limits are 0.5 to 40 for the beat, 80 to 400 for the carrier and 40
    // to 180 for the tempo: a beat of 55 is stored as 40, while 7.5 stays as it is.
    const struct {
        void (MixerModel::*set)(double);
        double Mix::*field;
        double in, stored;
    } cases[] = {
        {&MixerModel::setBeat, &Mix::beat, 0.2, 0.5},
        {&MixerModel::setBeat, &Mix::beat, 55, 40},
        {&MixerModel::setBeat, &Mix::beat, 7.5, 7.5},
        {&MixerModel::setCarrier, &Mix::carrier, 20, 80},
        {&MixerModel::setCarrier, &Mix::carrier, 1000, 400},
        {&MixerModel::setCarrier, &Mix::carrier, 222, 222},
        {&MixerModel::setBpm, &Mix::bpm, 12, 40},
        {&MixerModel::setBpm, &Mix::bpm, 400, 180},
        {&MixerModel::setBpm, &Mix::bpm, 96, 96},
    };
    for (const auto& c : cases) {
        const auto writes = writesOf([&] { (mixer.*c.set)(c.in); });
        ASSERT_EQ(writes.size(), 1u) << c.in;
        EXPECT_EQ(writes.front().*c.field, c.stored) << c.in;
    }
    // A number that is not one moves nothing.
    const Mix before = session.mix();
    // This differs from the levels, where such input is stored as 0. Here nothing is written, and
    // even the infinities are not held to the nearest limit.
    for (const double bad : {nan, inf, -inf}) {
        EXPECT_TRUE(writesOf([&] {
                        mixer.setBeat(bad);
                        mixer.setCarrier(bad);
                        mixer.setBpm(bad);
                    }).empty());
    }
    EXPECT_EQ(session.mix(), before);
}

TEST_F(MixerTest, ABeatPresetOnASilentToneSetsTheBeatThenBringsTheToneIn) {
    // The titles fix what the indexes below mean: preset 1 is 6 Hz and preset 3 is 20 Hz.
    ASSERT_EQ(mixer.beatPresetTitles(), (QStringList{"3 Гц", "6 Гц", "10 Гц", "20 Гц"}));
    setMix([](Mix& m) {
        m.binaural = 0.0;
        m.beat = 10.0;
    });
    // With the tone at 0 the choice takes two writes: the first moves the beat from 10 to 6 and
    // leaves the level at 0, the second raises the level to 0.35.
    auto writes = writesOf([&] { mixer.chooseBeatPreset(1); });
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].beat, 6.0);
    EXPECT_EQ(writes[0].binaural, 0.0) << "the beat comes first, alone";
    EXPECT_EQ(writes[1].beat, 6.0);
    EXPECT_EQ(writes[1].binaural, 0.35);

    // A level of 0.2 is already audible, so the choice is a single write of the beat.
    setMix([](Mix& m) { m.binaural = 0.2; });
    writes = writesOf([&] { mixer.chooseBeatPreset(3); });
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].beat, 20.0);
    EXPECT_EQ(session.mix().binaural, 0.2) << "an audible tone keeps its level";

    // There are four presets, so -1 and 4 lie just outside on either side and must write nothing.
    EXPECT_TRUE(writesOf([&] {
                    mixer.chooseBeatPreset(-1);
                    mixer.chooseBeatPreset(4);
                }).empty());
}

TEST_F(MixerTest, TheReadOutsAreWholePercentOneDecimalOfHertzAndWholeBeats) {
    setMix([](Mix& m) {
        m.binaural = 1.0;
        m.beat = 0.5;
        m.carrier = 180.0;
        m.bpm = 72.4;
    });
    EXPECT_EQ(mixer.binauralText(), "100");
    EXPECT_EQ(mixer.beatText(), "0.5 Гц");
    EXPECT_EQ(mixer.carrierText(), "180.0 Гц");
    EXPECT_EQ(mixer.bpmText(), "72 BPM");

    // Percentages are cut, not rounded: 0.999 reads as 99, so 100 is kept for a full level.
    const struct {
        double level;
        const char* text;
    } levels[] = {{0.35, "35"}, {0.999, "99"}, {0.0, "0"}, {nan, "0"}};
    for (const auto& l : levels)
        EXPECT_EQ(MixerModel::levelTextFor(l.level), QString::fromUtf8(l.text)) << l.level;
    // These values are rounded, unlike the percentages: 39.96 becomes 40.0 with one decimal and
    // 72.6 becomes 73 as whole beats. A value that is not finite reads as zero in the format of
    // its unit.
    const struct {
        double value;
        const char* unit;
        const char* text;
    } values[] = {{10, "Гц", "10.0 Гц"},   {39.96, "Гц", "40.0 Гц"}, {72.6, "BPM", "73 BPM"},
                  {180, "BPM", "180 BPM"}, {nan, "Гц", "0.0 Гц"},    {inf, "BPM", "0 BPM"}};
    for (const auto& v : values)
        EXPECT_EQ(MixerModel::valueTextFor(v.value, QString::fromUtf8(v.unit)),
                  QString::fromUtf8(v.text))
            << v.value;
}

TEST_F(MixerTest, TheResetTakesTheScenesPresetInTheThemeThatPlaysAndSavesLayerEdits) {
    // The scene is chosen before the edits because it decides which preset the reset returns to;
    // the edits then give the reset something to undo.
    session.modes().select(SoundScene::sleep);
    setMix([](Mix& m) {
        m.theme = 4.0;
        m.noise = 0.9;
        m.binaural = 0.6;
    });
    session.modes().setLayerShape(LayerShape{0.9, 0.1}, SoundLayer::rain); // saved after a pause
    // Other work may be waiting in the scheduler as well, so the test keeps the count and later
    // expects exactly one fewer instead of none.
    const int pending = s.scheduler.pendingCount();
    ASSERT_GT(pending, 0);

    QSignalSpy changed(&mixer, &MixerModel::changed);
    mixer.resetMix();
    // Theme number 4 is `night`. The expected mix is the sleep preset with that theme applied, so
    // the noise of 0.9 and the binaural level of 0.6 must be gone while the theme stays.
    const Mix expected = apply(MusicTheme::night, sceneMix(SoundScene::sleep));
    EXPECT_EQ(session.mix(), expected);
    EXPECT_EQ(s.scheduler.pendingCount(), pending - 1) << "the layer edit was saved at once";
    ASSERT_FALSE(store.saved.empty());
    // `saved` is not cleared in this test and also holds the earlier edits, so only its last entry
    // is compared with the reset.
    EXPECT_EQ(store.saved.back(), expected);
    EXPECT_GT(changed.count(), 0);

    // A theme number that names no theme resets to the first theme.
    setMix([](Mix& m) { m.theme = nan; });
    mixer.resetMix();
    EXPECT_EQ(session.mix(), apply(MusicTheme::keys, sceneMix(SoundScene::sleep)));
}

TEST_F(MixerTest, WhileARitualRunsTheTabShowsItsSoundAndTakesNoEdit) {
    session.programmes().startRitual(RitualDefinition::library().front());
    ASSERT_TRUE(mixer.locked());
    // During a ritual the sound heard is the effective mix, which is separate from the listener's
    // own. The read-outs are compared with the first, and the edits below must leave the second
    // untouched.
    const Mix heard = session.effectiveMix();
    EXPECT_EQ(mixer.binaural(), heard.binaural);
    EXPECT_EQ(mixer.bpm(), heard.bpm);
    for (const SoundLayer layer :
         {SoundLayer::noise, SoundLayer::rain, SoundLayer::ocean, SoundLayer::pulse}) {
        EXPECT_TRUE(mixer.card(layer).locked());
        EXPECT_EQ(mixer.card(layer).level(), heard.level(layer));
    }

    const Mix mine = session.mix();
    // This goes through every kind of edit used in the tests above, the reset included, since each
    // has its own way to the session and each has to respect the lock.
    EXPECT_TRUE(writesOf([&] {
                    mixer.setBinaural(0.9);
                    mixer.setBeat(30);
                    mixer.setCarrier(300);
                    mixer.setBpm(150);
                    mixer.chooseBeatPreset(0);
                    mixer.resetMix();
                    mixer.card(SoundLayer::rain).setLevel(0.9);
                }).empty());
    EXPECT_EQ(session.mix(), mine);
}

TEST(MixerHeartNoteTest, TheNoteSaysWhoLeadsThePulse) {
    // The client owns the fake central. The factory below leaves a plain pointer to it here, so
    // the test can play the sensor's side, and the pointer is good only while the client keeps the
    // central.
    FakeBluetoothCentral* central = nullptr;
    UiSession s{{}, [&central](UiSession& u, SessionEnvironment& env) {
                    env.heart = std::make_unique<HeartRateClient>(
                        [&central](BluetoothCentralDelegate& d) {
                            auto made = std::make_unique<FakeBluetoothCentral>(d);
                            central = made.get();
                            return made;
                        },
                        serviceTimers(u.scheduler, [&u] { return u.clock.seconds(); }));
                }};
    MixerModel mixer(*s.session);
    const QString manual = QStringLiteral("Для синхронизации с датчиком открой «Данные».");
    const QString sensor =
        QStringLiteral("Bluetooth-датчик ведёт пульсацию и мягко меняет темп музыки.");
    // Turning the sync on is not enough for the sensor's note: it also takes a reading, and none
    // has arrived yet.
    s.session->setHeartSync(true);
    EXPECT_EQ(mixer.heartNote(), manual) << "no reading yet";

    // A sensor found, connected and read.
    QSignalSpy changed(&mixer, &MixerModel::changed);
    s.session->heart().scan();
    ASSERT_NE(central, nullptr);
    // The fake is driven in the order a real connection takes: radio on, device found, connection
    // asked for, connection made, value delivered. The id "a" must be the same throughout, since
    // it is what ties the reading to the device.
    central->report(BluetoothState::poweredOn);
    central->delegate.peripheralDiscovered({QStringLiteral("a"), QStringLiteral("Пояс")});
    s.session->heart().connectTo(QStringLiteral("a"));
    central->delegate.peripheralConnected(QStringLiteral("a"));
    // The measurement is two bytes: flags of zero, which in the standard heart rate format means
    // an 8-bit rate, then the rate of 88. The explicit length of 1 is needed because a zero byte
    // would otherwise end the string and be lost.
    central->delegate.valueUpdated(
        QStringLiteral("a"),
        {QStringLiteral("a/c"), QString(HeartRateClient::measurementCharacteristic)},
        QByteArray("\x00", 1) + char(88), false);
    EXPECT_GT(changed.count(), 0);
    EXPECT_EQ(mixer.heartNote(), sensor);

    // Nothing is disconnected here: with the sync off, the note goes back although a reading has
    // come in.
    s.session->setHeartSync(false);
    EXPECT_EQ(mixer.heartNote(), manual);
}

// The model tester watches every change of the model in these tests and aborts on one that breaks
// the rules of Qt's item models, such as a row count that does not match the rows announced.
class FavoritesTest : public ::testing::Test {
  protected:
    UiSession s;
    Session& session = *s.session;
    FakeFileDialogs dialogs;
    FavoritesModel favorites{session, dialogs};
    QAbstractItemModelTester tester{&favorites,
                                    QAbstractItemModelTester::FailureReportingMode::Fatal};

    // The default id is made anew at each call, so two favourites share an id only when a test
    // passes the same one on purpose.
    static Favorite favorite(const QString& name, QUuid id = QUuid::createUuid()) {
        Favorite f;
        f.id = id;
        f.name = name;
        return f;
    }
    // Reads the names through the model's role, as a view would, so the tests can compare the
    // model's rows with the session's list.
    QStringList names() const {
        QStringList out;
        for (int row = 0; row < favorites.rowCount(); ++row)
            out << favorites.index(row).data(FavoritesModel::NameRole).toString();
        return out;
    }
};

TEST_F(FavoritesTest, SavingAddsACardAtTheEndAndTheEmptyListSaysSo) {
    EXPECT_TRUE(favorites.empty());
    QSignalSpy empty(&favorites, &FavoritesModel::emptyChanged);
    QSignalSpy inserted(&favorites, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&favorites, &QAbstractItemModel::modelReset);

    session.modes().select(SoundScene::relax);
    favorites.save();
    favorites.save();
    ASSERT_EQ(favorites.rowCount(), 2);
    EXPECT_FALSE(favorites.empty());
    // Two saves but one signal: only the first takes the list from empty to not empty.
    EXPECT_EQ(empty.count(), 1);
    ASSERT_EQ(inserted.count(), 2);
    // The arguments of rowsInserted are parent, first and last, so [1][1] is the first row of the
    // second insertion.
    EXPECT_EQ(inserted[1][1].toInt(), 1) << "the second card comes after the first";
    EXPECT_EQ(reset.count(), 0);
    EXPECT_TRUE(names()[0].startsWith(QStringLiteral("Выдох · ")));
    EXPECT_EQ(favorites.index(1).data(FavoritesModel::IdRole).toString(),
              session.favorites()[1].id.toString(QUuid::WithoutBraces));
}

TEST_F(FavoritesTest, EachKeystrokeRenamesItsOwnRowInPlaceAndAnEmptyNameIsStored) {
    const QUuid twin = QUuid::createUuid();
    // Rows 0 and 1 share a name and rows 0 and 2 share an id, so neither is enough to find the row
    // being renamed; the row number has to decide.
    session.setFavorites({favorite("Вечер", twin), favorite("Вечер"), favorite("Утро", twin)});
    ASSERT_EQ(favorites.rowCount(), 3) << "two of one name are two cards";
    QSignalSpy changed(&favorites, &QAbstractItemModel::dataChanged);
    QSignalSpy removed(&favorites, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&favorites, &QAbstractItemModel::modelReset);

    favorites.rename(1, QStringLiteral("Вечер "));
    favorites.rename(1, QStringLiteral("Вечер у"));
    favorites.rename(2, QString());
    EXPECT_EQ(names(), (QStringList{"Вечер", "Вечер у", ""}));
    EXPECT_EQ(session.favorites()[1].name, "Вечер у");
    EXPECT_EQ(session.favorites()[2].name, "") << "only the row typed in, not its twin";
    EXPECT_EQ(session.favorites()[0].name, "Вечер");
    // Decoded from the store itself, to show that the empty name was written out and not only kept
    // in memory.
    const auto stored = Favorite::decodeList(s.store.dataValue(QStringLiteral("favorites")));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ((*stored)[2].name, "");
    EXPECT_EQ(changed.count(), 3);
    // A removal or a reset would make a view rebuild the card, and the text field being typed in
    // would go with it.
    EXPECT_EQ(removed.count() + reset.count(), 0) << "the cards keep their delegates";

    favorites.rename(3, QStringLiteral("мимо"));
    favorites.rename(-1, QStringLiteral("мимо"));
    EXPECT_EQ(names(), (QStringList{"Вечер", "Вечер у", ""}));
}

TEST_F(FavoritesTest, DeletingRemovesEveryCardWithThatIdAndPlayingLoadsTheSound) {
    const QUuid twin = QUuid::createUuid();
    Favorite loud = favorite("Громко");
    loud.mix.noise = 0.95;
    loud.character = 0.8;
    session.setFavorites({favorite("А", twin), loud, favorite("В", twin)});

    // The mix and the character come from the favourite. `loud` sets no balance, and that loads as
    // 0.5, not as whatever was set before.
    favorites.play(1);
    EXPECT_EQ(session.mix().noise, 0.95);
    EXPECT_EQ(session.character(), 0.8);
    EXPECT_EQ(session.balance(), 0.5) << "a favourite without a balance plays the middle";

    // Deleting goes by id, unlike renaming: asking for row 2 also takes row 0, which has the same
    // id, and leaves only the middle card.
    favorites.remove(2);
    EXPECT_EQ(names(), QStringList{"Громко"});
    ASSERT_EQ(session.favorites().size(), 1);
    EXPECT_FALSE(favorites.empty());

    QSignalSpy empty(&favorites, &FavoritesModel::emptyChanged);
    favorites.remove(0);
    EXPECT_TRUE(favorites.empty());
    EXPECT_EQ(empty.count(), 1);
    favorites.remove(0); // nothing left: nothing happens
    EXPECT_TRUE(session.favorites().isEmpty());
}

TEST_F(FavoritesTest, AnExportedFileImportsBackAsANewCardWithTheSameSound) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The spaces and the slash are there to tell two rules apart. The suggested file name keeps
    // the spaces and turns the slash into a dash, while the name inside the file loses the spaces
    // and keeps the slash.
    Favorite night = favorite(QStringLiteral("  Ночь/Дождь  "));
    night.mix.rain = 0.7;
    night.mix.theme = 4.0;
    night.balance = 0.3;
    session.setFavorites({night});

    favorites.exportMix(0);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    const FakeFileDialogs::Shown& save = dialogs.last();
    EXPECT_TRUE(save.saving);
    EXPECT_EQ(save.request.title, "Экспорт микса «Selvo»");
    EXPECT_EQ(save.request.suggestedName, "  Ночь-Дождь  .selvo");
    ASSERT_EQ(save.request.types.size(), 1);
    EXPECT_EQ(save.request.types[0].extensions, QStringList{"selvo"});
    const QString path = folder.filePath(QStringLiteral("ночь.selvo"));
    // The file is written within this call, so it can be checked at once.
    dialogs.choose(path);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_FALSE(session.error().has_value());

    favorites.importMix();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_FALSE(dialogs.last().saving);
    EXPECT_EQ(dialogs.last().request.title, "Импорт микса «Selvo»");
    dialogs.choose(path);
    ASSERT_EQ(favorites.rowCount(), 2);
    const Favorite& back = session.favorites()[1];
    // The import gives the card an id of its own. With the old one the two cards would be twins,
    // and deleting either would remove both.
    EXPECT_NE(back.id, night.id);
    EXPECT_EQ(back.name, "Ночь/Дождь") << "written trimmed, the slash kept";
    EXPECT_EQ(back.mix, night.mix);
    EXPECT_EQ(back.character, 0.5) << "an absent character is written as the middle";
    EXPECT_EQ(back.balance, 0.3);
    EXPECT_EQ(session.mix().rain, 0.7) << "the imported sound plays";
}

TEST_F(FavoritesTest, ADialogAnsweredAfterTheSessionWentWritesNothing) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    session.setFavorites({favorite("Поздно")});
    favorites.exportMix(0);
    // From here on `session` refers to an object that is gone, so the rest of the test uses only
    // the dialogs and the file system.
    s.session.reset();
    const QString path = folder.filePath(QStringLiteral("поздно.selvo"));
    dialogs.choose(path);
    EXPECT_FALSE(QFile::exists(path));
}

class TimerPanelTest : public ::testing::Test {
  protected:
    UiSession s;
    Session& session = *s.session;
    ViewState viewState;
    TimerPanelModel timer{session, viewState};

    // The assertion leaves only this helper, not the test that calls it. Each use comes with the
    // popover closed, because the call is a toggle.
    void open() {
        viewState.toggleTimerFrom(ViewState::StudioPlayerTimer);
        ASSERT_TRUE(viewState.timerOpen());
    }
};

TEST_F(TimerPanelTest, EveryChoiceMakesItsCallThenClosesThePopover) {
    EXPECT_EQ(timer.presetTitles(), (QStringList{"15 мин", "30 мин", "60 мин", "90 мин"}));
    for (int index = 0; index < 4; ++index) {
        open();
        timer.choosePreset(index);
        EXPECT_FALSE(viewState.timerOpen()) << index;
        EXPECT_EQ(session.timerMinutes(), TimerPanelModel::presetMinutes[std::size_t(index)]);
        // The clock does not move in between, so the remaining seconds are exactly the minutes
        // times 60: 30 minutes give 1800.
        EXPECT_EQ(session.remaining(), TimerPanelModel::presetMinutes[std::size_t(index)] * 60.0);
    }
    open();
    timer.clearTimer();
    EXPECT_FALSE(viewState.timerOpen());
    EXPECT_EQ(session.timerMinutes(), 0);
    // No timer means no value at all, which is different from a timer with 0 seconds left.
    EXPECT_FALSE(session.remaining().has_value());

    QSignalSpy pomodoro(&timer, &TimerPanelModel::pomodoroChanged);
    open();
    timer.startPomodoro();
    EXPECT_FALSE(viewState.timerOpen());
    EXPECT_TRUE(timer.pomodoro());
    EXPECT_TRUE(session.playing());
    // The cycle begins with 25 minutes, which is 1500 seconds, and starting it also starts the
    // sound.
    EXPECT_EQ(session.remaining(), 1500.0);
    open();
    timer.endPomodoro();
    EXPECT_FALSE(viewState.timerOpen());
    EXPECT_FALSE(timer.pomodoro());
    // One change for the start and one for the end is the least that a view bound to the property
    // needs.
    EXPECT_GE(pomodoro.count(), 2);

    open();
    timer.choosePreset(4); // no such preset: nothing, and the popover stays
    EXPECT_TRUE(viewState.timerOpen());
}

TEST_F(TimerPanelTest, APresetDuringTheCycleEndsItSoTheNextOpeningOffersNoEnd) {
    // The cycle is started with the popover closed, so the preset is chosen at a later opening, as
    // a listener would do it.
    timer.startPomodoro();
    ASSERT_TRUE(timer.pomodoro());
    open();
    timer.choosePreset(1);
    EXPECT_FALSE(timer.pomodoro());
    EXPECT_EQ(session.timerMinutes(), 30);
    EXPECT_EQ(session.remaining(), 1800.0);
}

TEST(StudioFooterTest, TheFooterSaysWhetherItPlaysAndHowLongInWholeSecondsRoundedUp) {
    // Seconds are rounded up first: 60.2 becomes 61 and reads 01:01. Minutes do not turn into
    // hours, so 7503 seconds, 125 times 60 plus 3, read 125:03. Negative time and NaN read as
    // zero.
    const struct {
        double elapsed;
        const char* text;
    } times[] = {{0, "00:00 В ПРОСТРАНСТВЕ"},
                 {60.2, "01:01 В ПРОСТРАНСТВЕ"},
                 {-3, "00:00 В ПРОСТРАНСТВЕ"},
                 {nan, "00:00 В ПРОСТРАНСТВЕ"},
                 {7503, "125:03 В ПРОСТРАНСТВЕ"}};
    for (const auto& t : times)
        EXPECT_EQ(StudioFooterModel::timeTextFor(t.elapsed), QString::fromUtf8(t.text))
            << t.elapsed;

    UiSession s;
    StudioFooterModel footer(*s.session);
    EXPECT_EQ(footer.statusText(), "Готово, когда будешь готов");
    EXPECT_EQ(footer.timeText(), "00:00 В ПРОСТРАНСТВЕ");

    QSignalSpy status(&footer, &StudioFooterModel::statusChanged);
    QSignalSpy time(&footer, &StudioFooterModel::timeChanged);
    s.session->play();
    EXPECT_EQ(footer.statusText(), "Синтез в реальном времени");
    EXPECT_EQ(status.count(), 1);
    // 60.2 s of play in half-second ticks.
    s.session->advance();
    // The 120 ticks of 0.5 s make 60 s and the last step adds 0.2, so the footer has to round 60.2
    // up to 61 seconds.
    for (int tick = 0; tick < 120; ++tick) {
        s.clock.advance(0.5);
        s.session->advance();
    }
    s.clock.advance(0.2);
    s.session->advance();
    EXPECT_NEAR(s.session->elapsed(), 60.2, 1e-6);
    EXPECT_EQ(footer.timeText(), "01:01 В ПРОСТРАНСТВЕ");
    // At least one signal for each of the 120 ticks and one for the last step.
    EXPECT_GE(time.count(), 121);
}

} // namespace
} // namespace selvo::test
