// Mix files on disk: export of a favourite and import of any mix file, with every refusal.
#include "session/ProgrammesController.h"
#include "session_fixture.h"

#include "model/Json.h"
#include "model/PortableMix.h"
#include "programmes/MixRecipe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace selvo::test {
namespace {

// Each test gets its own temporary folder, removed with the fixture, and a started session with no
// favourites in it.
class RecipeFilesTest : public SessionFixture {
  protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test works on a folder that
        // was never created.
        ASSERT_TRUE(dir.isValid());
        start();
    }
    QUrl write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        // A helper that returns a value cannot use the fatal ASSERT form. The file object closes
        // on return, so the bytes are written out before the caller imports the URL.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return QUrl::fromLocalFile(path);
    }
    // Makes a bare mix without a name, with balance 0.4. The tempo is overwritten after the
    // description is made, which lets a caller produce a well-formed document with a value the
    // import refuses: 60 passes, 200 does not.
    static QByteArray portable(double tempo) {
        PortableMix p = PortableMix::describing(sceneMix(SoundScene::relax), 0.4, DrumDesign{});
        p.tempo = tempo;
        return *json::pretty(p.toJson());
    }
    QTemporaryDir dir;
};

TEST_F(RecipeFilesTest, EveryRefusalHasItsOwnMessageAndChangesNothing) {
    // Files that are empty or too large share this fixed text, while the failures found on opening
    // or decoding carry the prefix below followed by their own reason.
    const QString tooLarge = QStringLiteral("Файл микса пуст или слишком большой (до 256 КБ).");
    const QString failed = QStringLiteral("Не удалось импортировать микс: ");
    struct Case {
        const char* what;
        QUrl url;
        QString message;
    };
    // The limit is 256 × 1024 = 262144 bytes, so 262145 is the smallest size refused for being too
    // large. The mix with tempo 200 is valid JSON and fails on its content, whereas the garbage
    // fails in the parser.
    const Case cases[] = {
        {"remote", QUrl(QStringLiteral("https://example.org/mix.selvo")),
         QStringLiteral("Микс нужно открыть из локального файла.")},
        {"empty", write("empty.selvo", {}), tooLarge},
        {"one byte too many", write("large.selvo", QByteArray(262145, ' ')), tooLarge},
        {"invalid portable mix", write("slow.json", portable(200)),
         failed + QStringLiteral("Нужен поддерживаемый микс «Selvo» размером до 256 КБ.")},
        {"garbage", write("garbage.selvo", QByteArray("\x01\x02не json")),
         failed + QStringLiteral("Файл не является документом JSON.")},
        {"missing", QUrl::fromLocalFile(dir.filePath("missing.selvo")),
         failed + QStringLiteral("файл «missing.selvo» не найден.")},
        {"folder", QUrl::fromLocalFile(dir.path()),
         failed + QStringLiteral("«%1» — не файл.").arg(QDir(dir.path()).dirName())},
    };
    const Mix before = session->mix();
    for (const Case& c : cases) {
        // Clears the message of the previous case, so that the text checked next can only come
        // from this import.
        session->setError(std::nullopt);
        session->importRecipe(c.url);
        EXPECT_EQ(session->errorText(), c.message) << c.what;
        EXPECT_TRUE(session->favorites().isEmpty()) << c.what;
        // A refused file must not be applied even in part: the sound stays as it was before the
        // first case.
        EXPECT_EQ(session->mix(), before) << c.what;
    }
    // A JSON object that is no mix names what is wrong after the prefix.
    session->importRecipe(write("other.json", QByteArray("{\"a\": 1}")));
    EXPECT_TRUE(session->errorText().startsWith(
        failed + QStringLiteral("Файл не является поддерживаемым миксом Selvo: ")));
}

TEST_F(RecipeFilesTest, BarePortableMixOfExactlyTheLimitImportsAsAFavourite) {
    QByteArray bytes = portable(60);
    // Pads the document with spaces, which JSON allows after the value, to exactly 262144 bytes.
    // This is the largest size accepted, one byte below the refused case.
    bytes.append(QByteArray(262144 - bytes.size(), ' '));
    // Playback has to be running first, or the check that the import stops it would prove nothing.
    session->play();
    session->importRecipe(write("portable.json", bytes));
    EXPECT_FALSE(session->error());
    ASSERT_EQ(session->favorites().size(), 1);
    const Favorite& f = session->favorites().front();
    // A bare mix carries no name, so the favourite gets this default one.
    EXPECT_EQ(f.name, QStringLiteral("Импортированный микс"));
    EXPECT_EQ(session->mix(), f.mix);
    EXPECT_DOUBLE_EQ(session->mix().tempo, 60.0);
    EXPECT_DOUBLE_EQ(session->balance(), 0.4);
    EXPECT_FALSE(session->playing()); // the user starts it again
    // Decodes the raw entry in the settings store, which shows that the imported list was handed
    // over for saving and not only held in memory.
    EXPECT_EQ(Favorite::decodeList(store.dataValue(QStringLiteral("favorites"))),
              session->favorites());
}

TEST_F(RecipeFilesTest, ImportDuringAJourneyKeepsTheFavouriteButNotTheSound) {
    session->programmes().startJourney(SoundJourney::kindness);
    // Taken after the start, because the journey brings its own mix and it is this one that the
    // import must leave alone.
    const Mix journey = session->mix();
    session->importRecipe(write("p.json", portable(60)));
    // The import succeeds in part: the favourite is kept for later, and the message concerns only
    // applying it while the journey holds the sound.
    EXPECT_EQ(session->favorites().size(), 1);
    EXPECT_EQ(session->mix(), journey);
    EXPECT_EQ(
        session->errorText(),
        QStringLiteral("Не удалось применить микс. Заверши активную программу и проверь файл."));
}

TEST_F(RecipeFilesTest, ExportedFavouriteImportsBackAsANewFavourite) {
    Favorite f{QUuid::createUuid(), QStringLiteral("  Night/Rain  "), sceneMix(SoundScene::sleep),
               0.25, 0.75};
    f.mix.seed = 999;
    // The slash would split the path, so the file name gets a dash in its place, while the outer
    // spaces stay. The name inside the file is treated the other way round: spaces trimmed, slash
    // kept.
    EXPECT_EQ(Session::suggestedExportName(f), QStringLiteral("  Night-Rain  .selvo"));
    const QUrl target = QUrl::fromLocalFile(dir.filePath(Session::suggestedExportName(f)));
    session->exportFavorite(f, target);
    EXPECT_FALSE(session->error());
    QFile file(target.toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Decodes the written file directly, so a fault in the export shows up here and not only
    // through the import that follows.
    const auto recipe = MixRecipe::fromFileData(file.readAll());
    ASSERT_TRUE(recipe);
    EXPECT_EQ(recipe->name, QStringLiteral("Night/Rain"));
    EXPECT_EQ(recipe->format, QStringLiteral("selvo.mix"));

    session->importRecipe(target);
    EXPECT_FALSE(session->error());
    ASSERT_EQ(session->favorites().size(), 1);
    const Favorite& back = session->favorites().front();
    // The import gives the favourite an identifier of its own, so bringing back an exported mix
    // cannot clash with the original in the list.
    EXPECT_NE(back.id, f.id);
    EXPECT_EQ(back.name, QStringLiteral("Night/Rain"));
    EXPECT_EQ(back.mix, f.mix);
    EXPECT_EQ(back.character, 0.25);
    EXPECT_EQ(back.balance, 0.75);
    EXPECT_EQ(session->mix(), f.mix);
}

TEST_F(RecipeFilesTest, BlankNameAndMissingNumbersExportTheirDefaults) {
    const Favorite f{QUuid::createUuid(), QStringLiteral("   "), Mix{}, std::nullopt, std::nullopt};
    // The suggested file name gets no default: an empty name leaves the bare extension. Only the
    // name stored inside the file falls back to a default, and the missing character and balance
    // both become 0.5.
    EXPECT_EQ(Session::suggestedExportName(Favorite{f.id, QString(), Mix{}, {}, {}}),
              QStringLiteral(".selvo"));
    const QUrl target = QUrl::fromLocalFile(dir.filePath("blank.selvo"));
    session->exportFavorite(f, target);
    QFile file(target.toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto recipe = MixRecipe::fromFileData(file.readAll());
    ASSERT_TRUE(recipe);
    EXPECT_EQ(recipe->name, QStringLiteral("Мой микс"));
    EXPECT_DOUBLE_EQ(recipe->character, 0.5);
    EXPECT_DOUBLE_EQ(recipe->balance, 0.5);
}

TEST_F(RecipeFilesTest, ExportIntoAMissingFolderShowsTheFailure) {
    const Favorite f{QUuid::createUuid(), QStringLiteral("Утро"), Mix{}, {}, {}};
    // The subfolder does not exist and the export must not create it. The message gives the file
    // name alone, without the folder's path.
    session->exportFavorite(f, QUrl::fromLocalFile(dir.filePath("нет/Утро.selvo")));
    EXPECT_EQ(session->errorText(), QStringLiteral("Не удалось экспортировать микс: файл "
                                                   "«Утро.selvo» не записан: папка не найдена."));
    // Without this the failure above would still be showing, and the empty URL of a cancelled
    // dialog could not be seen to pass silently.
    session->setError(std::nullopt);
    session->exportFavorite(f, QUrl()); // a cancelled dialog
    EXPECT_FALSE(session->error());
}

} // namespace
} // namespace selvo::test
