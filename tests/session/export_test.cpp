// Offline WAV export: parameters, the file byte by byte, failures that must leave no file, and
// the driver's published state across threads.
#include <gtest/gtest.h>

#include "session/MusicExportError.h"
#include "session/NativeMusicExport.h"
#include "session/NativeMusicExportWriter.h"
#include "support/FakeExportCore.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace selvo;

namespace {

using Writer = NativeMusicExportWriter;

using FakeCore = selvo::test::FakeExportCore;

// A snapshot that passes validation, with the default mix. Tests change single fields from here,
// so a refusal can be traced to that field.
MusicExportSnapshot validSnapshot() {
    MusicExportSnapshot s;
    s.character = 0.5;
    s.balance = 0.5;
    s.exportGain = 0.65;
    return s;
}

using selvo::test::readAll;

// Reads a little-endian number by starting at its highest byte. 44100 is stored as 44 AC 00 00,
// and the loop builds 0, 0, 0xAC, 0xAC44.
std::uint32_t u32At(const QByteArray& b, int at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

// The casts to unsigned char matter: where char is signed, a byte of 0x80 or more would be
// sign-extended and would fill the upper bits.
std::uint16_t u16At(const QByteArray& b, int at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      (static_cast<unsigned char>(b[at + 1]) << 8));
}

// Skips the 44-byte header, then four bytes per stereo frame and two per channel. Frame 12000 on
// channel 1 starts at byte 44 + 48000 + 2 = 48046.
std::int16_t sampleAt(const QByteArray& b, std::int64_t frame, int channel) {
    return static_cast<std::int16_t>(u16At(b, static_cast<int>(44 + 4 * frame + 2 * channel)));
}

// Processes events until `done` holds. The deadline only keeps a broken export from hanging the
// suite; it says nothing about speed (the render thread runs at low priority).
constexpr int hangSeconds = 120;

// Returns false on timeout so the caller can assert on it. The condition is tested before the
// deadline, so a result that arrives at the last moment still counts.
template <typename Condition> bool waitFor(Condition done) {
    QDeadlineTimer deadline(hangSeconds * 1000);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        // The driver's outcomes arrive as queued calls on this thread, so sleeping alone would
        // never see them.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Each test gets its own temporary folder, so a listing of it shows exactly what the export left
// behind.
class ExportFiles : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString path(const QString& name = QStringLiteral("out.wav")) const {
        return dir.filePath(name);
    }
    QUrl target(const QString& name = QStringLiteral("out.wav")) const {
        return QUrl::fromLocalFile(path(name));
    }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files); }

    // Renders with the fake core and returns the failure, if any.
    std::optional<MusicExportFailure> render(FakeCore& fake, int seconds,
                                             const std::function<void(double)>& progress = {},
                                             MusicExportCancellation* cancellation = nullptr) {
        MusicExportCancellation own;
        // Only the export's own failure type becomes a return value. Another exception escapes and
        // fails the test.
        try {
            Writer::render(validSnapshot(), seconds, target(), cancellation ? *cancellation : own,
                           progress, fake.calls());
        } catch (const MusicExportFailure& failure) {
            return failure;
        }
        return std::nullopt;
    }
};

} // namespace

TEST(ExportParameters, BalanceSplitsAmbienceAndMusic) {
    struct Case {
        double balance, amb, mus;
    };
    for (const Case c :
         {Case{0.5, 1.0, 1.0}, Case{0.0, 1.0, 0.0}, Case{1.0, 0.0, 1.0}, Case{0.25, 1.0, 0.5}}) {
        SCOPED_TRACE(c.balance);
        MusicExportSnapshot s = validSnapshot();
        s.balance = c.balance;
        const Mix& m = s.mix;
        const auto p = Writer::parameters(s);
        EXPECT_DOUBLE_EQ(p[0], 0.65);
        EXPECT_DOUBLE_EQ(p[1], m.noise * c.amb);
        EXPECT_DOUBLE_EQ(p[2], m.rain * c.amb);
        EXPECT_DOUBLE_EQ(p[3], m.ocean * c.amb);
        EXPECT_DOUBLE_EQ(p[4], m.pad * c.mus);
        EXPECT_DOUBLE_EQ(p[11], m.melody * c.mus);
        EXPECT_DOUBLE_EQ(p[12], m.bass * c.mus);
        EXPECT_DOUBLE_EQ(p[13], m.drums * c.mus);
        // From here on the values belong to neither side and must pass through without the balance
        // factor.
        EXPECT_DOUBLE_EQ(p[5], m.binaural);
        EXPECT_DOUBLE_EQ(p[7], m.carrier);
        EXPECT_DOUBLE_EQ(p[14], m.tempo);
        EXPECT_DOUBLE_EQ(p[17], s.character);
        EXPECT_DOUBLE_EQ(p[34], m.scale);
        EXPECT_DOUBLE_EQ(p[35], m.tonic);
        EXPECT_DOUBLE_EQ(p[36], m.seed);
    }
}

// Shapes are laid out in pairs, complexity at the even id and warmth at the next one. In a version
// 0 mix, character replaces the complexity of the four musical layers only.
TEST(ExportParameters, LegacyMixTakesCharacterAsMusicalComplexity) {
    MusicExportSnapshot s = validSnapshot();
    s.character = 0.8;
    s.mix.brightness = 0.3;
    s.mix.padShape = {0.1, 0.2};
    s.mix.rainShape = {0.4, 0.6};
    s.mix.shapeVersion = 0;
    auto p = Writer::parameters(s);
    for (int id : {24, 26, 28, 30}) // pad, melody, bass, drums
        EXPECT_DOUBLE_EQ(p[id], 0.8) << id;
    EXPECT_DOUBLE_EQ(p[25], 0.2);       // pad warmth kept
    EXPECT_DOUBLE_EQ(p[20], 0.4);       // rain is not musical
    EXPECT_DOUBLE_EQ(p[19], 1.0 - 0.3); // legacy noise warmth follows brightness

    // From version 1 the shapes are used as they are. The character 0.8 no longer reaches the pad,
    // and the noise warmth is the stored 0.9 instead of the 0.7 that brightness would give.
    s.mix.shapeVersion = 1;
    s.mix.noiseShape = {0.0, 0.9};
    p = Writer::parameters(s);
    EXPECT_DOUBLE_EQ(p[24], 0.1);
    EXPECT_DOUBLE_EQ(p[26], 0.5);
    EXPECT_DOUBLE_EQ(p[19], 0.9);
}

// Negative zero is accepted because it compares equal to 0. NaN is false in every ordered
// comparison, so a range check has to be written so that NaN fails it.
TEST(ExportParameters, RejectsWhatCannotBePlayed) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        // Lambdas without captures convert to this plain function pointer, so each row can name
        // the field it changes.
        void (*change)(MusicExportSnapshot&, double);
        double value;
        bool accepted;
    };
    const Case cases[] = {
        {"tempo 120", [](MusicExportSnapshot& s, double v) { s.mix.tempo = v; }, 120, false},
        {"balance 1.5", [](MusicExportSnapshot& s, double v) { s.balance = v; }, 1.5, false},
        {"balance NaN", [](MusicExportSnapshot& s, double v) { s.balance = v; }, nan, false},
        {"character -0.1", [](MusicExportSnapshot& s, double v) { s.character = v; }, -0.1, false},
        {"character -0", [](MusicExportSnapshot& s, double v) { s.character = v; }, -0.0, true},
        {"gain inf", [](MusicExportSnapshot& s, double v) { s.exportGain = v; }, INFINITY, false},
        {"gain 1", [](MusicExportSnapshot& s, double v) { s.exportGain = v; }, 1.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MusicExportSnapshot s = validSnapshot();
        c.change(s, c.value);
        if (c.accepted) {
            EXPECT_NO_THROW(Writer::parameters(s));
        } else {
            try {
                Writer::parameters(s);
                ADD_FAILURE() << "accepted";
            } catch (const MusicExportFailure& f) {
                EXPECT_EQ(f.error(), MusicExportError::invalid);
                EXPECT_EQ(f.message(), QStringLiteral("Для экспорта нужны корректный микс и "
                                                      "длительность до пяти минут."));
            }
        }
    }
}

// These are the base texts. A failure may carry a longer message, as the output error does when
// the file name is already taken.
TEST(ExportMessages, EachErrorHasItsText) {
    EXPECT_EQ(description(MusicExportError::invalid),
              QStringLiteral("Для экспорта нужны корректный микс и длительность до пяти минут."));
    EXPECT_EQ(description(MusicExportError::cancelled), QStringLiteral("Экспорт отменён."));
    EXPECT_EQ(description(MusicExportError::nonFinite),
              QStringLiteral("Не удалось создать корректный аудиофайл."));
    EXPECT_EQ(description(MusicExportError::output),
              QStringLiteral("Не удалось сохранить аудиофайл."));
}

TEST_F(ExportFiles, LengthOutsideOneToThreeHundredSecondsCreatesNoFile) {
    for (int seconds : {0, 301, -1}) {
        FakeCore fake;
        const auto failure = render(fake, seconds);
        ASSERT_TRUE(failure) << seconds;
        EXPECT_EQ(failure->error(), MusicExportError::invalid);
        // The length is checked before a core is created, so a refused request costs nothing and
        // has nothing to undo.
        EXPECT_EQ(fake.created, 0);
    }
    // A target that is not a local file is refused as well, and the listing below covers both
    // kinds of refusal.
    FakeCore fake;
    MusicExportCancellation cancellation;
    EXPECT_THROW(Writer::render(validSnapshot(), 1, QUrl(QStringLiteral("https://example.org/a")),
                                cancellation, {}, fake.calls()),
                 MusicExportFailure);
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(ExportFiles, SixtySecondsHaveTheExactHeaderAndLength) {
    FakeCore fake;
    ASSERT_FALSE(render(fake, 60));
    const QByteArray b = readAll(path());
    // One second is 44100 frames of four bytes, 176400 in all, so a minute holds 10584000 bytes of
    // audio after the 44-byte header.
    ASSERT_EQ(b.size(), 44 + 176400 * 60);
    EXPECT_EQ(b.left(4), "RIFF");
    // The RIFF size leaves out its own first eight bytes, so it is the audio size plus 36.
    EXPECT_EQ(u32At(b, 4), 176400u * 60 + 36);
    EXPECT_EQ(b.mid(8, 4), "WAVE");
    EXPECT_EQ(b.mid(12, 4), "fmt ");
    // The format block is 16 bytes long. Its fields follow: format 1 for PCM, two channels, the
    // frame rate, bytes per second, bytes per frame and bits per sample.
    EXPECT_EQ(u32At(b, 16), 16u);
    EXPECT_EQ(u16At(b, 20), 1u);
    EXPECT_EQ(u16At(b, 22), 2u);
    EXPECT_EQ(u32At(b, 24), 44100u);
    EXPECT_EQ(u32At(b, 28), 176400u);
    EXPECT_EQ(u16At(b, 32), 4u);
    EXPECT_EQ(u16At(b, 34), 16u);
    EXPECT_EQ(b.mid(36, 4), "data");
    EXPECT_EQ(u32At(b, 40), 176400u * 60);
    EXPECT_EQ(fake.created, 1);
    EXPECT_EQ(fake.destroyed, 1);
    // Private to the user.
    EXPECT_EQ(QFileInfo(path()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}

// The expected values come from the writer's own gain and conversion functions, so this test pins
// where the fades begin and end. The arithmetic itself is checked independently in the next test.
TEST_F(ExportFiles, FadesInOverFifthOfASecondAndOutOverSixTenths) {
    constexpr std::int64_t n = 44100;
    FakeCore fake;
    fake.value = 1.0f;
    ASSERT_FALSE(render(fake, 1));
    const QByteArray b = readAll(path());
    struct Case {
        std::int64_t frame;
        std::int16_t expected;
    };
    const Case cases[] = {
        {0, 0},
        {4410, Writer::pcm(1.0f, 0.5f)}, // half-way in: smoothstep(0.5) = 0.5
        {8819, Writer::pcm(1.0f, Writer::fadeGain(8819, n))},
        {8820, 32767},
        {n - 1 - 26460, 32767},
        {n - 1 - 13230, Writer::pcm(1.0f, 0.5f)},
        {n - 2, Writer::pcm(1.0f, Writer::fadeGain(n - 2, n))},
        {n - 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sampleAt(b, c.frame, 0), c.expected) << c.frame;
        EXPECT_EQ(sampleAt(b, c.frame, 1), c.expected) << c.frame;
    }
    // One frame before full gain the smoothstep is already flat, so the sample must be close to
    // full scale. This guards against an error shared by the helper and the renderer.
    EXPECT_GT(sampleAt(b, 8819, 0), 32700);
    EXPECT_EQ(sampleAt(b, n - 1 - 2646, 0), 917); // g = 0.1: 0.028 of full scale
}

// Every frame of a one-second file against the envelope and conversion worked out afresh:
// g = min(y / 8820, (N - 1 - y) / 26460, 1) in doubles, a smoothstep taken to float, the
// product with the sample in float, clamped, scaled and rounded half away from zero.
TEST_F(ExportFiles, EveryFrameFollowsTheEnvelopeAndConversion) {
    constexpr std::int64_t n = 44100;
    for (float value : {1.0f, -0.61803f, 0.3f}) {
        SCOPED_TRACE(value);
        // The writer refuses an existing target, so the previous round's file has to go first.
        QFile::remove(path());
        FakeCore fake;
        fake.value = value;
        ASSERT_FALSE(render(fake, 1));
        const QByteArray b = readAll(path());
        ASSERT_EQ(b.size(), 44 + 4 * n);
        int mismatches = 0;
        for (std::int64_t y = 0; y < n; ++y) {
            const double g = std::min(
                {static_cast<double>(y) / 8820.0, static_cast<double>(n - 1 - y) / 26460.0, 1.0});
            // The gain is narrowed to float before the multiplication. Staying in double here
            // could round some samples to a neighbouring value and report false mismatches.
            const auto gain = static_cast<float>(g * g * (3.0 - 2.0 * g));
            const float v = value * gain;
            // The range is symmetric: full negative scale is -32767, and -32768 is not used.
            const long expected = v < -1.0f ? -32767 : std::lround(std::min(v, 1.0f) * 32767.0f);
            for (int channel : {0, 1})
                if (sampleAt(b, y, channel) != expected && ++mismatches <= 5)
                    ADD_FAILURE() << "frame " << y << " channel " << channel << ": "
                                  << sampleAt(b, y, channel) << " instead of " << expected;
        }
        EXPECT_EQ(mismatches, 0);
    }
}

// 0.5 * 32767 is 16383.5, which rounds away from zero to 16384, and its negative to -16384.
// Clamping has to come before the integer conversion, because 1e30 fits no integer type.
TEST_F(ExportFiles, SamplesAreClampedAndRoundedHalfAwayFromZero) {
    struct Case {
        float value;
        std::int16_t expected;
    };
    const Case cases[] = {{1.0f, 32767},   {1.5f, 32767},  {-1.0f, -32767},
                          {-1.5f, -32767}, {0.00001f, 0},  {0.5f, 16384},
                          {-0.5f, -16384}, {1e30f, 32767}, {-1e30f, -32767}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        QFile::remove(path());
        FakeCore fake;
        fake.value = c.value;
        ASSERT_FALSE(render(fake, 1));
        const QByteArray b = readAll(path());
        // Between the fades of a one-second file (frames 8820 to 17639) the gain is 1.
        EXPECT_EQ(sampleAt(b, 12000, 0), c.expected);
        EXPECT_EQ(sampleAt(b, 12000, 1), c.expected);
    }
}

// The bad sample is placed in the middle, in the very first frame and in the very last. The gain
// is 0 at both ends, so the check must not let the fades hide it. No cleanup is needed between
// rounds because each failure removes its file.
TEST_F(ExportFiles, NonFiniteSampleRemovesTheFile) {
    struct Case {
        std::int64_t frame;
        float value;
        bool right;
    };
    for (const Case c : {Case{10000, std::numeric_limits<float>::quiet_NaN(), false},
                         Case{0, std::numeric_limits<float>::infinity(), true},
                         Case{44099, -std::numeric_limits<float>::infinity(), false}}) {
        SCOPED_TRACE(c.frame);
        FakeCore fake;
        fake.value = 0.25f;
        fake.badFrame = c.frame;
        fake.badValue = c.value;
        fake.badOnRight = c.right;
        const auto failure = render(fake, 1);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->error(), MusicExportError::nonFinite);
        EXPECT_EQ(failure->message(), QStringLiteral("Не удалось создать корректный аудиофайл."));
        EXPECT_TRUE(files().isEmpty());
        EXPECT_EQ(fake.destroyed, 1);
    }
}

// Three seconds are 132300 frames, rendered in blocks of 8192. Reports come after the first block,
// after the blocks that pass seconds 1 and 2, after the last block and once more at the end. The
// last two are therefore both 1.
TEST_F(ExportFiles, ProgressRisesOncePerSecondAndEndsAtOne) {
    FakeCore fake;
    std::vector<double> reports;
    ASSERT_FALSE(render(fake, 3, [&](double v) { reports.push_back(v); }));
    // The first block (second 0), each whole second reached, and the end.
    ASSERT_EQ(reports.size(), 5u);
    EXPECT_DOUBLE_EQ(reports.front(), 8192.0 / 132300.0);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_DOUBLE_EQ(reports[3], 1.0);
    EXPECT_DOUBLE_EQ(reports[4], 1.0);
}

// In the second case all frames are rendered when the cancel arrives, so the flag has to be read
// once more before the file counts as finished.
TEST_F(ExportFiles, CancellingRemovesThePartialFile) {
    // Cancelled midway, and at the report of the last block: both end cancelled.
    for (double at : {0.5, 1.0}) {
        SCOPED_TRACE(at);
        FakeCore fake;
        MusicExportCancellation cancellation;
        bool cancelled = false;
        const auto failure = render(
            fake, 2,
            [&](double v) {
                // For the 0.5 case the first matching report is 49152 / 88200, about 0.56, after
                // the sixth block. The guard keeps later reports from cancelling again.
                if (v >= at && !cancelled) {
                    cancelled = true;
                    cancellation.cancel();
                }
            },
            &cancellation);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->error(), MusicExportError::cancelled);
        EXPECT_EQ(failure->message(), QStringLiteral("Экспорт отменён."));
        EXPECT_TRUE(files().isEmpty());
        EXPECT_EQ(fake.destroyed, 1);
    }
}

TEST_F(ExportFiles, NeverOverwritesAnExistingFile) {
    {
        // The inner scope closes the file, so its content is on disk before the export tries the
        // same name.
        QFile existing(path());
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("keep");
    }
    FakeCore fake;
    const auto failure = render(fake, 1);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->error(), MusicExportError::output);
    // The reason in the app's own words, never the system's (which may be English).
    EXPECT_EQ(failure->message(),
              QStringLiteral("Не удалось сохранить аудиофайл. Файл с таким именем уже есть."));
    // Cleanup after a failure may delete only a file the export itself created, so the earlier
    // content must survive.
    EXPECT_EQ(readAll(path()), "keep");
    // The core already exists when the file is refused, and it has to be released on this path
    // too.
    EXPECT_EQ(fake.destroyed, 1);
}

// Mix and length are valid here, so a missing parent folder must be reported as an output error
// and not as an invalid request.
TEST_F(ExportFiles, UnwritableFolderFailsWithOutputAndLeavesNothing) {
    FakeCore fake;
    MusicExportCancellation cancellation;
    const QUrl missing = QUrl::fromLocalFile(dir.filePath(QStringLiteral("no/such/dir/a.wav")));
    try {
        Writer::render(validSnapshot(), 1, missing, cancellation, {}, fake.calls());
        ADD_FAILURE() << "rendered";
    } catch (const MusicExportFailure& f) {
        EXPECT_EQ(f.error(), MusicExportError::output);
    }
    EXPECT_TRUE(files().isEmpty());
}

// Uses the real core and has an external program read the header, so a mistake shared by the
// writer and the byte-level tests would show up here.
TEST_F(ExportFiles, RealRenderReadsBackAsStereoSixteenBitAt44100) {
    MusicExportCancellation cancellation;
    ASSERT_NO_THROW(Writer::render(validSnapshot(), 2, target(), cancellation, {}));
    const auto soxi = [&](const char* option) {
        QProcess p;
        p.start(QStringLiteral("soxi"), {QString::fromLatin1(option), path()});
        // This is also false when the program can't be started, which is why the message names the
        // package.
        EXPECT_TRUE(p.waitForFinished(10000)) << "soxi (Debian package sox) must be installed";
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    };
    EXPECT_EQ(soxi("-r"), QStringLiteral("44100"));
    EXPECT_EQ(soxi("-c"), QStringLiteral("2"));
    EXPECT_EQ(soxi("-b"), QStringLiteral("16"));
    // Samples are counted per channel: two seconds at 44100 give 88200.
    EXPECT_EQ(soxi("-s"), QStringLiteral("88200"));
    EXPECT_EQ(soxi("-e"), QStringLiteral("Signed Integer PCM"));

    // The default mix is audible between the fades.
    const QByteArray b = readAll(path());
    int loudest = 0;
    // Skips the 8820 frames of the fade-in and the 26460 of the fade-out, so the loudness is
    // measured at full gain only.
    for (std::int64_t f = 8820; f < 88200 - 26460; ++f)
        loudest = std::max(loudest, std::abs(static_cast<int>(sampleAt(b, f, 0))));
    EXPECT_GT(loudest, 100);
}

namespace {

// Gives the tests the outcomes that only a second, overlapping export could produce.
class ExportDriver : public NativeMusicExport {
  public:
    using NativeMusicExport::acceptFailure;
    using NativeMusicExport::acceptProgress;
    using NativeMusicExport::acceptSuccess;
    using NativeMusicExport::cancellation;
    using NativeMusicExport::generation;
    using NativeMusicExport::NativeMusicExport;
};

// The order of the members matters. They are destroyed in reverse, so the driver goes first and
// its render thread has ended before the fake core and the folder disappear.
class ExportDriverTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    FakeCore fake;
    std::unique_ptr<ExportDriver> driver = std::make_unique<ExportDriver>(dir.path(), fake.calls());

    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files); }
    // Busy falls only when the outcome has been delivered on this thread, so after a successful
    // wait the message, progress and file address are settled.
    bool finish() {
        return waitFor([&] { return !driver->busy(); });
    }
};

} // namespace

TEST_F(ExportDriverTest, FinishedExportPublishesItsFile) {
    int busyChanges = 0;
    QObject::connect(driver.get(), &NativeMusicExport::busyChanged, [&] { ++busyChanges; });
    // The state checked next is set inside start() itself, before the event queue has run, so a
    // view shows the new export at once.
    driver->start(validSnapshot(), 2);
    EXPECT_TRUE(driver->busy());
    EXPECT_EQ(driver->message(), QStringLiteral("Создаём композицию…"));
    EXPECT_EQ(driver->progress(), 0.0);
    ASSERT_TRUE(finish());
    // One change to busy and one back. An extra signal would mean that the state flickered on the
    // way.
    EXPECT_EQ(busyChanges, 2);
    EXPECT_EQ(driver->message(), QStringLiteral("WAV готов"));
    EXPECT_EQ(driver->progress(), 1.0);
    ASSERT_TRUE(driver->url().isLocalFile());
    const QFileInfo file(driver->url().toLocalFile());
    EXPECT_EQ(file.absolutePath(), QDir(dir.path()).absolutePath());
    EXPECT_TRUE(file.fileName().startsWith(QStringLiteral("Selvo-композиция-")));
    EXPECT_TRUE(file.fileName().endsWith(QStringLiteral(".wav")));
    EXPECT_EQ(file.size(), 44 + 176400 * 2);
}

TEST_F(ExportDriverTest, StartWhileBusyChangesNothingAndANewStartRemovesTheOldFile) {
    driver->start(validSnapshot(), 1);
    ASSERT_TRUE(finish());
    const QString first = driver->url().toLocalFile();
    ASSERT_TRUE(QFile::exists(first));

    // Holding the fake core keeps the second export running for as long as the test needs, so the
    // third start is certain to meet a busy driver.
    fake.hold = true;
    driver->start(validSnapshot(), 1);
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_TRUE(driver->url().isEmpty());
    // The number grows with each accepted start, so an unchanged value proves that the refused one
    // left the current run alone.
    const auto generation = driver->generation();
    driver->start(validSnapshot(), 5);
    EXPECT_EQ(driver->generation(), generation);
    fake.hold = false;
    ASSERT_TRUE(finish());
    // One second of audio, not five: the length given to the refused start was not taken over.
    EXPECT_EQ(QFileInfo(driver->url().toLocalFile()).size(), 44 + 176400);
    EXPECT_EQ(files().size(), 1);
}

TEST_F(ExportDriverTest, CancelEndsTheRunWithItsMessageAndNoFile) {
    fake.hold = true;
    driver->start(validSnapshot(), 3);
    // Cancelling only raises a request. The message changes at once, but the driver stays busy
    // until the render thread has noticed and reported back.
    driver->cancel();
    EXPECT_EQ(driver->message(), QStringLiteral("Отменяем экспорт…"));
    EXPECT_TRUE(driver->busy());
    fake.hold = false;
    ASSERT_TRUE(finish());
    EXPECT_EQ(driver->message(), QStringLiteral("Экспорт отменён."));
    EXPECT_TRUE(driver->url().isEmpty());
    EXPECT_TRUE(waitFor([&] { return files().isEmpty(); }));

    // Idle, the cancel button has nothing to cancel and says nothing.
    driver->cancel();
    EXPECT_EQ(driver->message(), QStringLiteral("Экспорт отменён."));
}

// A real export stops at its next block once cancelled.
TEST(ExportDriverRealCore, CancelStopsTheRenderAndLeavesNoFile) {
    QTemporaryDir dir;
    ExportDriver driver(dir.path(), Writer::Core::real());
    // The longest permitted length leaves plenty of rendering to interrupt, since nothing holds
    // the real core back.
    driver.start(validSnapshot(), Writer::maxSeconds);
    // Waits for the first report, so the cancel reaches a render that has already begun writing.
    ASSERT_TRUE(waitFor([&] { return driver.progress() > 0.0; }));
    driver.cancel();
    ASSERT_TRUE(waitFor([&] { return !driver.busy(); }));
    EXPECT_EQ(driver.message(), QStringLiteral("Экспорт отменён."));
    EXPECT_TRUE(driver.url().isEmpty());
    EXPECT_TRUE(waitFor([&] { return QDir(dir.path()).entryList(QDir::Files).isEmpty(); }));
}

// The driver does not check the length in advance. The refusal comes back from the render along
// the same path as other failures, so it still passes through busy.
TEST_F(ExportDriverTest, InvalidLengthFailsWithTheInvalidMessage) {
    driver->start(validSnapshot(), 301);
    ASSERT_TRUE(finish());
    EXPECT_EQ(driver->message(),
              QStringLiteral("Для экспорта нужны корректный микс и длительность до пяти минут."));
    EXPECT_TRUE(driver->url().isEmpty());
    EXPECT_TRUE(files().isEmpty());
}

// Each outcome carries the generation it was started with, and a stale number must not change the
// published state. The calls are made directly because the driver never runs two exports at once.
TEST_F(ExportDriverTest, OutcomesOfAnOlderExportAreIgnored) {
    driver->start(validSnapshot(), 1);
    ASSERT_TRUE(finish());
    const auto older = driver->generation();
    fake.hold = true;
    driver->start(validSnapshot(), 1);
    ASSERT_EQ(driver->generation(), older + 1);

    const QString lateFile = dir.filePath(QStringLiteral("late.wav"));
    // The temporary object creates an empty file and closes it at the end of the statement,
    // leaving a stand-alone result for the late success to name.
    QFile(lateFile).open(QIODevice::WriteOnly);
    driver->acceptProgress(older, 0.75);
    driver->acceptSuccess(older, QUrl::fromLocalFile(lateFile));
    driver->acceptFailure(older, QStringLiteral("x"));
    EXPECT_EQ(driver->progress(), 0.0);
    EXPECT_TRUE(driver->busy());
    EXPECT_TRUE(driver->url().isEmpty());
    EXPECT_EQ(driver->message(), QStringLiteral("Создаём композицию…"));
    EXPECT_FALSE(QFile::exists(lateFile)); // a late finished file is not kept

    // The current export must still finish normally after the stale outcomes.
    fake.hold = false;
    ASSERT_TRUE(finish());
    EXPECT_EQ(driver->message(), QStringLiteral("WAV готов"));
}

TEST_F(ExportDriverTest, ReleasingTheDriverStopsTheRenderAndLeavesNoFile) {
    fake.hold = true;
    driver->start(validSnapshot(), 5);
    // Held in its first block until the release has asked it to stop, however the threads run.
    const std::shared_ptr<const MusicExportCancellation> flag = driver->cancellation();
    ASSERT_TRUE(flag);
    // Destroying the driver waits for the render thread, which is held. A second thread has to
    // lift the hold, and it does so only after seeing the stop request, otherwise this test could
    // pass without one.
    std::thread release([&] {
        while (!flag->isCancelled())
            std::this_thread::yield();
        fake.hold = false;
    });
    // Blocks until the render thread has ended, so the counters below can no longer change.
    driver.reset();
    release.join();
    // Nothing of the render outlives its driver: the thread has ended (the release joined it),
    // the core is gone, the file is gone, and the render stopped well before its five seconds.
    EXPECT_EQ(fake.created.load(), 1);
    EXPECT_EQ(fake.destroyed.load(), 1);
    // The stop takes effect between blocks, so the held block may still complete but a second one
    // must not follow.
    EXPECT_LE(fake.rendered, std::int64_t(NativeMusicExportWriter::blockFrames));
    EXPECT_TRUE(files().isEmpty());
    // The cancelled render posted its failure to nobody.
    QCoreApplication::processEvents();
    EXPECT_TRUE(files().isEmpty());
}

// Ownership of the file passes to the user when its address is published. Until then it belongs to
// the driver, which must delete it on release.
TEST_F(ExportDriverTest, AFinishedFileOutlivesTheDriverAndAnUnclaimedOneIsRemoved) {
    driver->start(validSnapshot(), 1);
    ASSERT_TRUE(finish());
    const QString finished = driver->url().toLocalFile();
    driver.reset();
    EXPECT_TRUE(QFile::exists(finished)) << "the sheet may still save or share it";
    // Removed by hand so that the final listing speaks only for the second export.
    QFile::remove(finished);

    // This render completes, but its driver is gone before the outcome is delivered.
    driver = std::make_unique<ExportDriver>(dir.path(), fake.calls());
    driver->start(validSnapshot(), 1);
    // No event processing meanwhile: the outcome stays undelivered.
    const QDeadlineTimer deadline(hangSeconds * 1000);
    // The fake counts over both exports, so a second destroyed core marks the end of the second
    // render. Waiting with waitFor would deliver the outcome and spoil the case.
    while (fake.destroyed.load() < 2 && !deadline.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(fake.destroyed.load(), 2);
    driver.reset();
    // Gives a leftover outcome the chance to arrive, which must be harmless now that its receiver
    // is gone.
    QCoreApplication::processEvents();
    EXPECT_TRUE(files().isEmpty());
}
