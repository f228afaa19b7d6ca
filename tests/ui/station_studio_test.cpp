// The station studio over a session with a scripted speech engine: the retail and brand tabs'
// writes, the voice, the WAV export and its save, the package export and import, sharing on a
// private D-Bus bus, and the sheet in the main window.
#include "programmes/SoundJourney.h"
#include "session/ProgrammesController.h"
#include "session/Session.h"
#include "session/StationController.h"
#include "station/CommercialCatalog.h"
#include "station_session.h"
#include "support/FakeExportCore.h"
#include "support/FakeFileDialogs.h"
#include "support/PrivateSessionBus.h"
#include "support/TestFiles.h"
#include "support/WaitUntil.h"
#include "ui/shell/ShellViews.h"
#include "ui/station/FileManagerReveal.h"
#include "ui/station/StationStudioModel.h"

#include <QAbstractItemModelTester>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace selvo::test {
namespace {

// Exercises the station studio's view-model and its retail and brand tabs over a session whose
// speech engine, file dialogs and export core are test doubles. A test acts through a tab or the
// studio and then reads the session's settings and message, the speaker's record or the files
// written. Renders finish asynchronously, so tests that need the result wait for exportBusy() to
// fall, while a file dialog stays pending until the test answers it. The later fixtures add a
// private D-Bus bus, on which the test itself plays the desktop's file manager, to follow sharing.
class StudioTest : public ::testing::Test {
  protected:
    StationSession s;
    FakeFileDialogs dialogs;
    QTemporaryDir dir;
    FakeExportCore core;
    // The factory writes renders into `dir` through `core`, so both are declared earlier and
    // outlive the studio. It also lets tests list `dir` to prove that no render was left behind.
    StationStudioModel studio{
        s.session(), dialogs,
        [this] { return std::make_unique<NativeMusicExport>(dir.path(), core.calls()); }};

    Session& session() { return s.session(); }
    RetailTabModel& retail() { return *studio.retail(); }
    BrandTabModel& brand() { return *studio.brand(); }

    // Gives the first row marked active, or -1 when no preset is in force. The cast only lets a
    // const helper reach the model, which is read and not changed.
    int activeRow() const {
        auto& model = *const_cast<StudioTest*>(this)->studio.retail();
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.index(row).data(RetailTabModel::activeRole).toBool()) return row;
        return -1;
    }

    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        writeAll(path, bytes);
        return path;
    }
};

TEST_F(StudioTest, TheIntervalLineReadsMinutesAtAModerateTempo) {
    // The rows fit 3.2 seconds a bar, rounded to a tenth of a minute: 16 bars are 51.2 s, or 0.853
    // min, shown as 0.9.
    const struct {
        std::int64_t bars;
        const char* label;
    } cases[] = {{8, "0.4"},  {12, "0.6"}, {16, "0.9"}, {24, "1.3"}, {30, "1.6"},
                 {32, "1.7"}, {48, "2.6"}, {64, "3.4"}, {96, "5.1"}, {128, "6.8"}};
    for (const auto& c : cases)
        EXPECT_EQ(BrandTabModel::intervalLabel(c.bars),
                  QString::fromUtf8(c.label) + QStringLiteral(" мин при умеренном темпе"))
            << c.bars;
    // An untouched session reads 1.7, the table's value for 32 bars.
    EXPECT_EQ(brand().intervalLine(), "Интервал · примерно 1.7 мин при умеренном темпе");
}

TEST_F(StudioTest, TheIntervalSliderStoresWholeBarsWithinItsRange) {
    // Values are rounded to whole bars, halves upwards, and kept within 8 to 128: 10.5 gives 11,
    // 3.0 is raised to 8 and 200.0 is lowered to 128.
    const struct {
        double moved;
        std::int64_t stored;
    } cases[] = {{12.0, 12}, {10.5, 11}, {7.6, 8}, {3.0, 8}, {200.0, 128}, {127.5, 128}};
    for (const auto& c : cases) {
        brand().setInterval(c.moved);
        EXPECT_EQ(session().station().stationSettings().intervalBars, c.stored) << c.moved;
    }
    // NaN compares false with both limits, so limiting the range does not by itself catch it. The
    // 128 expected here is what the table's last row stored.
    brand().setInterval(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(session().station().stationSettings().intervalBars, 128)
        << "not a number changes nothing";
}

TEST_F(StudioTest, EachControlWritesOneFieldOfTheLatestSettingsCleaned) {
    // Changed elsewhere after the tab was drawn: the next write keeps it.
    StationSettings elsewhere = session().station().stationSettings();
    // Written through the session and not through a tab, so a tab that kept its own copy of the
    // settings would overwrite these two fields on its next write.
    elsewhere.voiceVolume = 0.3;
    elsewhere.venue = StationVenue::hotel;
    session().station().setStationSettings(elsewhere);

    // One character over the limit: the 81st is cut and the first 80 stay.
    brand().setBrand(QString(81, QChar(u'ж')));
    EXPECT_EQ(session().station().stationSettings().brand, QString(80, QChar(u'ж')));
    // Both ends are trimmed, and the tab and the line break each become a single space.
    brand().setOffer(QStringLiteral("  Скидка\t10 %\nна кофе  "));
    EXPECT_EQ(session().station().stationSettings().offer, "Скидка 10 % на кофе");
    brand().setCustomScript(QStringLiteral("   "));
    EXPECT_EQ(session().station().stationSettings().customScript, "");
    brand().setEnabled(true);
    brand().setVoiceEnabled(true);
    retail().setDaytimeAuto(false);

    // Read after all the single-field writes: the volume and venue set elsewhere must have
    // survived every one of them.
    const StationSettings& now = session().station().stationSettings();
    EXPECT_DOUBLE_EQ(now.voiceVolume, 0.3);
    EXPECT_EQ(now.venue, StationVenue::hotel);
    EXPECT_TRUE(now.enabled);
    EXPECT_TRUE(now.voiceEnabled);
    EXPECT_FALSE(now.daytimeAuto);
    EXPECT_FALSE(retail().daytimeAuto());
    // The settings must also have reached the store under their key, not only the session's
    // memory.
    EXPECT_TRUE(s.ui.store.contains(settings::station.key()));
}

TEST_F(StudioTest, ThePickerOffersTheRussianSystemVoiceFirstThenEveryInstalledVoice) {
    studio.present(true, 1);
    // The scripted engine lists Анна before Bob, so this order is the picker's own and not the
    // engine's. The system entry comes ahead of both.
    EXPECT_EQ(brand().voiceNames(),
              (QStringList{"Системный русский голос", "Bob · en", "Анна · ru"}));
    EXPECT_EQ(brand().voiceIndex(), 0);
    // Row 0 is the system entry and not an installed voice, so installed voices start at row 1 and
    // row 2 stands for "ru-anna".
    brand().setVoiceIndex(2);
    EXPECT_EQ(session().station().stationSettings().voiceIdentifier, "ru-anna");
    EXPECT_EQ(brand().voiceIndex(), 2);
    brand().setVoiceIndex(0);
    EXPECT_EQ(session().station().stationSettings().voiceIdentifier, "");

    // A voice no longer installed: the picker shows the voice that will speak.
    StationSettings gone = session().station().stationSettings();
    gone.voiceIdentifier = QStringLiteral("removed-voice");
    session().station().setStationSettings(gone);
    EXPECT_EQ(brand().voiceIndex(), 0);
}

TEST_F(StudioTest, ThePreviewSpeaksWithBothSwitchesOffWhilePausedAndEditsStopIt) {
    // These two are preconditions: the preview has to work although the station is off and nothing
    // plays.
    ASSERT_FALSE(session().station().stationSettings().enabled);
    ASSERT_FALSE(session().playing());
    brand().preview();
    ASSERT_EQ(s.speaker->spoken.size(), 1u);
    EXPECT_EQ(brand().status(), "Предпрослушивание голоса");
    // The utterance's volume is the voice's volume, 0.7 here, multiplied by the player's, so a
    // zero in either would make it silent.
    EXPECT_DOUBLE_EQ(s.speaker->spoken[0].utterance.volume, 0.7 * session().volume());
    EXPECT_TRUE(session().station().stationVoice().previewing());

    // Typing stops the voice at once; the status line keeps the text of the stopped voice.
    brand().setBrand(QStringLiteral("Кофейня на углу"));
    // The edit itself must stop the voice, and exactly once, without stopVoice() being called.
    EXPECT_FALSE(session().station().stationVoice().speaking());
    EXPECT_EQ(s.speaker->stops, 1);
    EXPECT_EQ(brand().status(), "Предпрослушивание голоса");

    // The stop button with nothing spoken changes nothing visible.
    brand().stopVoice();
    EXPECT_EQ(brand().status(), "Предпрослушивание голоса");

    // With a volume of zero the preview ends in a status line and never reaches the engine, so the
    // count of spoken texts stays at one.
    brand().setVoiceVolume(0.0);
    brand().preview();
    EXPECT_EQ(brand().status(), "Громкость голоса или плеера равна нулю");
    EXPECT_EQ(s.speaker->spoken.size(), 1u);
}

TEST_F(StudioTest, PresetCardsMarkThePresetInForceAndKeepTheFirstSavedSound) {
    // Watches the model's signals during every apply() and restore() below and aborts the test
    // when they disagree with its rows.
    QAbstractItemModelTester tester(&retail(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    QStringList names;
    for (int row = 0; row < retail().rowCount(); ++row)
        names << retail().index(row).data(RetailTabModel::nameRole).toString();
    // The order matters to the calls below, since apply() takes a row: 0 is the café and 2 the
    // showroom.
    EXPECT_EQ(names, (QStringList{"Кофейня", "Магазин", "Шоурум", "Рабочее пространство", "Лобби",
                                  "Студия"}));
    EXPECT_EQ(activeRow(), -1);
    EXPECT_FALSE(retail().canRestore());
    EXPECT_TRUE(retail().daytimeAuto());

    // Copied before the first preset, because this is the sound restore() has to bring back at the
    // end.
    const Mix own = session().mix();
    QSignalSpy restoreChanged(&retail(), &RetailTabModel::canRestoreChanged);
    retail().apply(0);
    EXPECT_EQ(activeRow(), 0);
    EXPECT_EQ(retail().index(0).data(RetailTabModel::applyTitleRole).toString(), "Применить снова");
    EXPECT_EQ(retail().index(1).data(RetailTabModel::applyTitleRole).toString(), "Применить");
    EXPECT_TRUE(retail().canRestore());
    EXPECT_EQ(restoreChanged.count(), 1);

    retail().apply(2);
    EXPECT_EQ(activeRow(), 2);
    EXPECT_EQ(session().station().stationSettings().venue, StationVenue::showroom);
    ASSERT_TRUE(session().station().retailSnapshot().has_value());
    EXPECT_EQ(session().station().retailSnapshot()->mix, own)
        << "the second preset keeps the first sound";
    EXPECT_FALSE(session().playing()) << "applying never starts playback";

    // Restoring uses up the kept sound: no card is active afterwards and there is nothing left to
    // restore.
    retail().restore();
    EXPECT_EQ(activeRow(), -1);
    EXPECT_FALSE(retail().canRestore());
    EXPECT_EQ(session().mix(), own);
}

TEST_F(StudioTest, APresetDuringAJourneyIsRefusedWithTheSessionsMessage) {
    session().programmes().startJourney(SoundJourney::stillness);
    retail().apply(1);
    // The refusal arrives through the session's error, which is separate from the studio's own
    // error text, so both are checked.
    EXPECT_EQ(session().errorText(),
              "Заверши текущую программу, чтобы применить профиль пространства.");
    EXPECT_EQ(activeRow(), -1);
    EXPECT_FALSE(studio.errorShown()) << "the sheet shows no message of its own";
}

TEST_F(StudioTest, TheSheetOpensOnItsLinksTabAndClosingEndsItsState) {
    studio.present(true, 1);
    EXPECT_EQ(studio.tab(), 1);
    studio.setTab(0);
    studio.setExportSeconds(180);
    // Closing resets the export length, so the 180 chosen above is gone and the next opening has
    // 60 again.
    studio.present(false, 1);
    studio.present(true, 0);
    EXPECT_EQ(studio.tab(), 0);
    EXPECT_EQ(studio.exportSeconds(), 60);
    // A length that is not offered is ignored, not moved to the nearest one, and the previous
    // choice stays.
    studio.setExportSeconds(45);
    EXPECT_EQ(studio.exportSeconds(), 60) << "only 1, 3 and 5 minutes";
}

TEST_F(StudioTest, AFinishedWavIsSavedWhereTheListenerChooses) {
    studio.present(true, 0);
    EXPECT_FALSE(studio.wavReady());
    studio.startExport();
    EXPECT_TRUE(studio.exportBusy());
    studio.setExportSeconds(300);
    EXPECT_EQ(studio.exportSeconds(), 60) << "the length is fixed while it renders";
    // The result is handed over through the event loop, so the message and the file are valid only
    // once the export is no longer busy.
    ASSERT_TRUE(waitUntil([&] { return !studio.exportBusy(); }));
    EXPECT_EQ(studio.exportMessage(), "WAV готов");
    ASSERT_TRUE(studio.wavReady());
    const QString rendered = studio.musicExport()->url().toLocalFile();
    // A 44-byte WAV header plus 176400 bytes for each of the 60 seconds makes 10584044 bytes; a
    // render cut short would miss this.
    EXPECT_EQ(QFileInfo(rendered).size(), 44 + 176400 * 60);

    studio.saveWav();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.last().saving);
    EXPECT_EQ(dialogs.last().request.suggestedName, "Selvo-композиция.wav");
    const QString target = dir.filePath("Вечер.wav");
    dialogs.choose(target);
    EXPECT_FALSE(studio.errorShown()) << studio.errorText().toStdString();
    // Saving copies the render byte for byte and leaves the original in place, since both files
    // are read afterwards.
    EXPECT_EQ(readAll(rendered, "unreadable render"), readAll(target, "unreadable copy"));

    // Saving into a folder that is not there ends in the sheet's alert, which keeps the rest.
    studio.saveWav();
    // The missing folder is not created. The failed save leaves the render ready, so the listener
    // can choose another place.
    dialogs.choose(dir.filePath("нет/Вечер.wav"));
    EXPECT_TRUE(studio.errorShown());
    EXPECT_TRUE(studio.errorText().contains("Вечер.wav")) << studio.errorText().toStdString();
    EXPECT_TRUE(studio.wavReady());
    studio.dismissError();
    EXPECT_FALSE(studio.errorShown());
}

TEST_F(StudioTest, CancellingShowsItAtOnceAndEndsWithoutAFile) {
    // Set before the start so that the render cannot finish first and the cancel is sure to meet a
    // running one. It is released below to let the render end.
    core.hold = true;
    studio.startExport();
    studio.cancelExport();
    // Cancelling has two stages: the message changes at once, but the export stays busy until the
    // render has really stopped.
    EXPECT_EQ(studio.exportMessage(), "Отменяем экспорт…");
    EXPECT_TRUE(studio.exportBusy());
    core.hold = false;
    ASSERT_TRUE(waitUntil([&] { return !studio.exportBusy(); }));
    EXPECT_EQ(studio.exportMessage(), "Экспорт отменён.");
    EXPECT_FALSE(studio.wavReady());
    // The render's directory must be empty, so a partly written file has to be removed as well.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(StudioTest, ClosingTheSheetDuringARenderLeavesNoFile) {
    studio.present(true, 0);
    studio.startExport();
    // Whether the render is still running or has just finished unclaimed, its file goes.
    studio.present(false, 0);
    // Unlike cancelExport(), closing ends the busy state immediately, without waiting for a final
    // message.
    EXPECT_FALSE(studio.exportBusy());
    // Lets any completion still queued from the render arrive, which must not bring the file back.
    QCoreApplication::processEvents();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(StudioTest, ThePackageIsSavedAsMyAirAndReadsBackAsTheSoundThatPlays) {
    // The brand is set because the exported package takes its name from it, as the check after
    // reading shows.
    brand().setBrand(QStringLiteral("Кофейня"));
    studio.exportPackage();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.last().saving);
    EXPECT_EQ(dialogs.last().request.suggestedName, "Мой эфир.selvo");
    const QString target = dir.filePath("Мой эфир.selvo");
    dialogs.choose(target);
    EXPECT_FALSE(studio.errorShown()) << studio.errorText().toStdString();
    // Read back from the disk, so the check covers the written bytes and not the package still in
    // memory.
    const auto read = StationMixPackage::read(readAll(target));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->name, "Кофейня");
    EXPECT_EQ(read->mix, session().station().stationPackage().mix);
    // The mask picks out the single bit that lets others read, so the remaining permissions do not
    // matter here.
    EXPECT_EQ(QFileInfo(target).permissions() & QFile::ReadOther, QFile::ReadOther)
        << "a document the user saves is readable by others";
}

TEST_F(StudioTest, AnImportIsRefusedBySizeBeforeReadingAndExplainsWhatItCannotRead) {
    const QString error = "Нужен поддерживаемый микс «Selvo» размером до 256 КБ.";
    const Mix before = session().mix();
    studio.importPackage();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_FALSE(dialogs.last().saving);
    // The dialog accepts any file, so unsuitable ones have to be turned down after the choice and
    // not by a filter.
    EXPECT_TRUE(dialogs.last().request.anyFile);

    // Too large, empty, and a pipe that would never end if it were read.
    const QString fifo = dir.filePath("pipe.selvo");
    // Opening a pipe for reading blocks until something writes to it, so the import has to look at
    // the file before opening it, or the test would hang.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // 300 KB is 307200 bytes, over the limit of 256 KB, or 262144. All three files must give the
    // same message.
    for (const QString& path : {writeFile("big.selvo", QByteArray(300 * 1024, ' ')),
                                writeFile("empty.selvo", {}), fifo}) {
        // The one request opened above is answered again for each path, so every file goes through
        // the same callback.
        dialogs.choose(path);
        EXPECT_EQ(studio.errorText(), error) << path.toStdString();
        // Cleared after each case, so that an old message cannot satisfy the next check.
        studio.dismissError();
    }

    // Small enough to be read, so this file gets as far as the parser, and the message is about
    // its content instead of its size.
    dialogs.choose(writeFile("notes.txt", "Просто заметки"));
    EXPECT_TRUE(studio.errorShown());
    EXPECT_NE(studio.errorText(), error) << "the JSON reader says what is wrong";
    studio.dismissError();

    dialogs.choose(dir.filePath("missing.selvo"));
    EXPECT_EQ(studio.errorText(), "Файл «missing.selvo» не найден.");
    studio.dismissError();
    EXPECT_EQ(session().mix(), before);
}

TEST_F(StudioTest, AValidPackageIsInstalledAndARunningRitualLetsTheSessionRefuseIt) {
    // Applying a preset first gives the import something to clear: an active card and a sound to
    // restore.
    retail().apply(3);
    // The package carries the sound in force. Its station part is then edited with both switches
    // on, to show that an import does not take over the station switch.
    StationMixPackage package = session().station().stationPackage();
    package.station->enabled = true;
    package.station->voiceEnabled = true;
    package.station->brand = QStringLiteral("Отель");
    const auto bytes = package.data();
    ASSERT_TRUE(bytes.ok());
    const QString path = writeFile("Отель.selvo", *bytes);

    session().programmes().startRitual(RitualDefinition::library().front());
    studio.importFile(path);
    // As with presets, a refusal because of a running programme belongs to the session; the
    // studio's alert is kept for files it cannot use.
    EXPECT_FALSE(studio.errorShown());
    EXPECT_EQ(session().errorText(),
              "Не удалось применить микс. Заверши активную программу и проверь файл.");
    session().programmes().endProgrammes(true);
    // The first attempt's message is removed so that the check for no error below speaks only for
    // the second.
    session().setError(std::nullopt);

    studio.importFile(path);
    EXPECT_FALSE(studio.errorShown());
    EXPECT_FALSE(session().error().has_value());
    EXPECT_EQ(session().station().stationSettings().brand, "Отель");
    EXPECT_FALSE(session().station().stationSettings().enabled)
        << "a file never switches the voice on";
    // The imported sound is not a preset, and the sound kept from before the preset is dropped
    // with it.
    EXPECT_EQ(activeRow(), -1);
    EXPECT_FALSE(retail().canRestore());
}

TEST(StudioSnapshotTest, ARenderUsesThePackagesPartsOrTheDefaults) {
    // Neither drums nor intent are set, so the snapshot has to fall back to default values for
    // both.
    StationMixPackage bare;
    bare.name = QStringLiteral("Микс");
    const MusicExportSnapshot plain = StationStudioModel::exportSnapshot(bare);
    EXPECT_EQ(plain.drums, DrumDesign{});
    EXPECT_EQ(plain.intent, MusicalIntent{});
    EXPECT_DOUBLE_EQ(plain.exportGain, 0.65);

    StationMixPackage full = bare;
    // The optional part has to be given a value before its kick can be written through the arrow.
    full.drumDesign = DrumDesign{};
    full.drumDesign->kick = 0x0101;
    full.intent = MusicalIntent{3, 0.2};
    const MusicExportSnapshot own = StationStudioModel::exportSnapshot(full);
    // The package's own parts must come through unchanged and not be replaced by the defaults
    // checked above.
    EXPECT_EQ(own.drums.kick, 0x0101);
    EXPECT_EQ(own.intent, (MusicalIntent{3, 0.2}));
}

// A desktop's file manager on a private bus: it records what it was asked to show.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

  public:
    QStringList shown;

  public slots:
    // Called over D-Bus, which matches the slot's name and parameter types. The second argument
    // must stay in the signature although it is not used.
    void ShowItems(const QStringList& uris, const QString&) { shown << uris; }
};

// Catches what would open in the desktop's handler.
class OpenedUrls : public QObject {
    Q_OBJECT

  public:
    QList<QUrl> urls;

  public slots:
    // QDesktopServices calls this by its name as a string, so renaming it or changing its
    // parameter would break the handlers without a compile error.
    void open(const QUrl& url) { urls << url; }
};

// URL handlers apply to the whole process, so TearDown has to remove them. The studio's sharing
// test further down depends on there being none for folders.
class ShareTest : public ::testing::Test {
  protected:
    PrivateSessionBus bus;
    OpenedUrls opened;

    void SetUp() override {
        ASSERT_TRUE(bus.error().isEmpty()) << bus.error().toStdString();
        QDesktopServices::setUrlHandler("file", &opened, "open");
        QDesktopServices::setUrlHandler("https", &opened, "open");
    }
    void TearDown() override {
        QDesktopServices::unsetUrlHandler("file");
        QDesktopServices::unsetUrlHandler("https");
    }
};

TEST_F(ShareTest, TheFileManagerShowsTheFileElseItsFolderOpens) {
    // Two separate connections, one acting as the desktop and one as the application, make the
    // calls really cross the bus.
    QDBusConnection managerBus = bus.connect(QStringLiteral("manager"));
    QDBusConnection appBus = bus.connect(QStringLiteral("app"));
    ASSERT_TRUE(managerBus.isConnected() && appBus.isConnected());
    FileManagerReveal reveal(appBus);

    // No file manager yet: the folder opens.
    reveal.show(QStringLiteral("/tmp/экспорт/Selvo-композиция.wav"));
    // The folder opens only after the call to the absent file manager has failed, which takes a
    // turn of the event loop.
    ASSERT_TRUE(waitUntil([&] { return !opened.urls.isEmpty(); }));
    EXPECT_EQ(opened.urls.first(), QUrl::fromLocalFile("/tmp/экспорт"));

    FakeFileManager manager;
    // The object is registered before the service name, so whoever sees the name can already call
    // the object.
    ASSERT_TRUE(managerBus.registerObject("/org/freedesktop/FileManager1", &manager,
                                          QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(managerBus.registerService("org.freedesktop.FileManager1"));
    reveal.show(QStringLiteral("/tmp/экспорт/Selvo-композиция.wav"));
    ASSERT_TRUE(waitUntil([&] { return !manager.shown.isEmpty(); }));
    // The path travels as a fully percent-encoded file URL, so the Cyrillic names are compared in
    // that form.
    EXPECT_EQ(
        manager.shown,
        QStringList{
            QUrl::fromLocalFile("/tmp/экспорт/Selvo-композиция.wav").toString(QUrl::FullyEncoded)});
    // Still the one folder from the first call: when the file manager answers, the fallback must
    // not run as well.
    EXPECT_EQ(opened.urls.size(), 1);
}

// The studio's own "Поделиться WAV" on a private bus, with the desktop's real handler for
// folders (which the offscreen platform does not have).
class StudioShareTest : public ::testing::Test {
  protected:
    PrivateSessionBus bus;
    StationSession s;
    FakeFileDialogs dialogs;
    QTemporaryDir dir;
    FakeExportCore core;
    // Built in SetUp because it needs a connection to the bus, which is first checked to have
    // started. Declared last, it is destroyed before everything it refers to.
    std::unique_ptr<StationStudioModel> studio;

    void SetUp() override {
        ASSERT_TRUE(bus.error().isEmpty()) << bus.error().toStdString();
        studio = std::make_unique<StationStudioModel>(
            s.session(), dialogs,
            [this] { return std::make_unique<NativeMusicExport>(dir.path(), core.calls()); },
            bus.connect(QStringLiteral("app")));
    }

    // A finished render, its file.
    QString render() {
        studio->startExport();
        // EXPECT is used because ASSERT cannot appear in a function that returns a value.
        EXPECT_TRUE(waitUntil([&] { return !studio->exportBusy(); }));
        EXPECT_TRUE(studio->wavReady());
        return studio->musicExport()->url().toLocalFile();
    }
};

TEST_F(StudioShareTest, WithNoFileManagerAndNoHandlerForFoldersTheAlertSaysWhereTheFileIs) {
    const QString file = render();
    // No alert may be up before sharing, otherwise the wait below would end at once on an
    // unrelated one.
    ASSERT_FALSE(studio->errorShown());
    studio->shareWav();
    ASSERT_TRUE(waitUntil([&] { return studio->errorShown(); }));
    EXPECT_EQ(studio->errorText(), StationStudioModel::unsharedMessage(file));
    // The listener needs the location to find the file by hand, so the message has to end with the
    // full path.
    EXPECT_TRUE(studio->errorText().endsWith(file)) << studio->errorText().toStdString();
    EXPECT_TRUE(studio->wavReady()) << "the file stays to be saved";
}

TEST_F(StudioShareTest, OnceSavedTheListenersCopyIsSharedUntilANewRender) {
    QDBusConnection managerBus = bus.connect(QStringLiteral("manager"));
    FakeFileManager manager;
    ASSERT_TRUE(managerBus.registerObject("/org/freedesktop/FileManager1", &manager,
                                          QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(managerBus.registerService("org.freedesktop.FileManager1"));
    // Shares once and returns the path the file manager received. Waiting for the list to grow
    // beyond its earlier size keeps an entry from a previous call from being taken for the new
    // one.
    const auto shared = [&] {
        const qsizetype before = manager.shown.size();
        studio->shareWav();
        EXPECT_TRUE(waitUntil([&] { return manager.shown.size() > before; }));
        return QUrl(manager.shown.last()).toLocalFile();
    };

    const QString first = render();
    EXPECT_EQ(shared(), first);
    studio->saveWav();
    const QString copy = dir.filePath(QStringLiteral("Вечер в кафе.wav"));
    dialogs.choose(copy);
    ASSERT_FALSE(studio->errorShown()) << studio->errorText().toStdString();
    // After a successful save the listener's copy takes the place of the render.
    EXPECT_EQ(shared(), copy);

    // A copy the listener has since removed: the render is shown again.
    ASSERT_TRUE(QFile::remove(copy));
    // Whether the copy still exists is looked at when sharing, not remembered from the save.
    EXPECT_EQ(shared(), first);

    // Saving again puts a copy back on disk, so only the new render, and not a missing file, can
    // explain why the copy is no longer shared.
    studio->saveWav();
    dialogs.choose(copy);
    const QString second = render();
    EXPECT_EQ(shared(), second) << "the copy was of the earlier composition";
    EXPECT_FALSE(studio->errorShown());
}

TEST_F(ShareTest, TheCommunityLinkOpensItsPageInTheBrowser) {
    // The link is written to the settings store while the session is being set up, before the
    // studio reads it.
    StationSession s(QStringLiteral("https://selvo.example/#community"));
    FakeFileDialogs dialogs;
    StationStudioModel studio(s.session(), dialogs);
    EXPECT_TRUE(studio.communityShown());
    studio.openCommunity();
    // The part after # has to survive the way from the settings to the browser. The https handler
    // from SetUp catches the URL, so no browser starts.
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl("https://selvo.example/#community")});

    // With no link in the settings the studio does not offer the community at all.
    StationSession without;
    StationStudioModel none(without.session(), dialogs);
    EXPECT_FALSE(none.communityShown());
}

} // namespace
} // namespace selvo::test

#include "station_studio_test.moc"
