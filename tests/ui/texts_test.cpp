// The texts and rules of the home screen, the mode player, the mini player and the commands.
#include "ui/home/HomeModel.h"
#include "ui/home/ModePlayerModel.h"
#include "ui/shell/AppCommands.h"
#include "ui/shell/AppearanceModel.h"
#include "ui/shell/MiniPlayerModel.h"

#include <QDir>
#include <gtest/gtest.h>
#include <limits>

namespace selvo {
namespace {

// Checks the models' text and rule functions as plain calls, most of them fed from tables of input
// and expected result, without a session. Only the appearance test builds a model object, because
// it counts that model's change signal. The catalogue tests work on a copy of the built-in data,
// and where edits follow one another each expectation rests on the ones before it. The constants
// here give the theme table values that have no integer counterpart.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Part seconds count as a whole one, so 0.2 reads 00:01 and 59.01 becomes 60 seconds, 01:00.
// Minutes do not roll over into hours: 3661 is 61 * 60 + 1 and reads 61:01. No value at all gives
// an empty text, unlike zero, which gives 00:00.
TEST(ModePlayerTextsTest, RemainingTimeRoundsUpAndNeverGoesBelowZero) {
    const struct {
        std::optional<double> remaining;
        const char* text;
    } cases[] = {
        {std::nullopt, ""}, {90.0, "01:30"},   {0.2, "00:01"},    {-4.0, "00:00"},
        {0.0, "00:00"},     {5400.0, "90:00"}, {3661.0, "61:01"}, {59.01, "01:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModePlayerModel::remainingTextFor(c.remaining), QString::fromUtf8(c.text))
            << c.remaining.value_or(-1);
}

// With false the icon passed in is ignored and the waveform is used, whatever mode the caller
// still has at hand.
TEST(ModePlayerTextsTest, TheOwnMixReadsAsSuchAndShowsTheWaveform) {
    EXPECT_EQ(ModePlayerModel::subtitleFor(true), "Тюнинг режима");
    EXPECT_EQ(ModePlayerModel::subtitleFor(false), "Свой микс · все настройки");
    EXPECT_EQ(ModePlayerModel::artworkIconFor(true, "wind"), "wind");
    EXPECT_EQ(ModePlayerModel::artworkIconFor(false, "wind"), "waveform");
    // The optional name wins when it is present; the second argument is only the fallback.
    EXPECT_EQ(ModePlayerModel::titleFor(QString("Дыхание"), "Сбор"), "Дыхание");
    EXPECT_EQ(ModePlayerModel::titleFor(std::nullopt, "Сбор"), "Сбор");
    EXPECT_EQ(ModePlayerModel::playSymbolFor(true), "pause.fill");
    EXPECT_EQ(ModePlayerModel::playSymbolFor(false), "play.fill");
    EXPECT_EQ(ModePlayerModel::playLabelFor(true), "Пауза");
    EXPECT_EQ(ModePlayerModel::playLabelFor(false), "Играть");
}

// The number is cut towards zero, so 1.9 is theme 1, 6.99 is theme 6 and -0.5 is still theme 0.
// From 7 up, from -1 down and for NaN the answer is theme 0. Converting NaN, an infinity or 1e300
// to int is undefined in C++, so the range has to be settled on the double first.
TEST(MiniPlayerTextsTest, TheThemeNameTruncatesAndFallsBackToTheFirstTheme) {
    const struct {
        double theme;
        const char* name;
    } cases[] = {
        {0, "Тихие клавиши"},
        {1, "Лоу-фай"},
        {1.9, "Лоу-фай"},
        {2, "Космос"},
        {3, "Минимализм"},
        {4, "Ночной эмбиент"},
        {5, "Дюны"},
        {6.99, "Стеклянный рассвет"},
        {7, "Тихие клавиши"},
        {-0.5, "Тихие клавиши"},
        {-1, "Тихие клавиши"},
        {nan, "Тихие клавиши"},
        {inf, "Тихие клавиши"},
        {-inf, "Тихие клавиши"},
        {1e300, "Тихие клавиши"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MiniPlayerModel::themeNameFor(c.theme), QString::fromUtf8(c.name)) << c.theme;
}

TEST(MiniPlayerTextsTest, TimerRitualAndHotKeyLines) {
    EXPECT_EQ(MiniPlayerModel::timerLineFor(1500.0), "Осталось 25:00");
    EXPECT_EQ(MiniPlayerModel::timerLineFor(5400.0), "Осталось 90:00");
    // Without a timer the line is empty, while a ritual with 0.0 seconds left still prints its
    // step and 00:00.
    EXPECT_EQ(MiniPlayerModel::timerLineFor(std::nullopt), "");
    EXPECT_EQ(MiniPlayerModel::ritualLineFor("Вдох", 1800.0), "Вдох · 30:00");
    EXPECT_EQ(MiniPlayerModel::ritualLineFor("Вдох", 0.0), "Вдох · 00:00");
    EXPECT_EQ(MiniPlayerModel::hotKeyHintText(), "Ctrl+Alt+Super+Пробел — играть / пауза");
    EXPECT_EQ(MiniPlayerModel::playTitleFor(true), "Пауза");
    EXPECT_EQ(MiniPlayerModel::playTitleFor(false), "Играть");
}

TEST(AppearanceModelTest, AKeyThatNamesNoThemeGivesTheFirstThemesColours) {
    // The valid keys are 0 to 6, so -1 and 7 are the nearest misses on either side.
    for (const int key : {-1, 7, 100, std::numeric_limits<int>::min()})
        EXPECT_EQ(appearanceForKey(key), appearance(MusicTheme::keys)) << key;
    EXPECT_EQ(appearanceForKey(3), appearance(MusicTheme::minimal));

    AppearanceModel model;
    int changes = 0;
    QObject::connect(&model, &AppearanceModel::changed, [&] { ++changes; });
    // A new model already shows key 0, so setting it again must stay silent.
    model.setKey(0);
    EXPECT_EQ(changes, 0);
    model.setKey(6);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(model.accent(), QColor(154, 219, 208));
    EXPECT_EQ(model.atmosphere(), "Первые лучи");
}

// Keeps only the names, in order, so that one comparison checks both the number of sections and
// their sequence.
std::vector<QString> names(const std::vector<ModeCategory>& categories) {
    std::vector<QString> out;
    for (const auto& c : categories)
        out.push_back(c.name);
    return out;
}

TEST(HomeModelTest, TheBuiltInCatalogueGivesDayPauseAndImmersion) {
    const auto categories = HomeModel::modeCategories(ModeCatalog::data());
    // Has to be an ASSERT: the lines below index three sections.
    ASSERT_EQ(names(categories), (std::vector<QString>{"День", "Пауза", "Погружения"}));
    using enum SoundMode;
    EXPECT_EQ(categories[0].modes, (std::vector<SoundMode>{gather, flow, energize}));
    EXPECT_EQ(categories[1].modes, (std::vector<SoundMode>{unwind, sleep}));
    EXPECT_EQ(categories[2].modes, (std::vector<SoundMode>{depth, space, threshold}));
}

TEST(HomeModelTest, AFurtherCategoryTakesItsPlaceWhereAModeFirstNamesIt) {
    ModeCatalogData catalog = ModeCatalog::data();
    // The last mode in the catalogue brings the new name, so its section comes last.
    catalog.modes[7].category = "Ночь"; // threshold
    EXPECT_EQ(names(HomeModel::modeCategories(catalog)),
              (std::vector<QString>{"День", "Пауза", "Погружения", "Ночь"}));
    // Unwind is at index 3, before sleep at 4, which still names "Пауза". The new section
    // therefore moves ahead of that one and collects both its modes in catalogue order.
    catalog.modes[3].category = "Ночь"; // unwind
    const auto categories = HomeModel::modeCategories(catalog);
    EXPECT_EQ(names(categories), (std::vector<QString>{"День", "Ночь", "Пауза", "Погружения"}));
    EXPECT_EQ(categories[1].modes,
              (std::vector<SoundMode>{SoundMode::unwind, SoundMode::threshold}));
    // Only an exact name joins a section.
    catalog.modes[5].category = "погружения"; // depth
    // Depth, at index 5, now opens a lower-case section of its own, and space, at 6, opens the
    // capitalised one right after it.
    EXPECT_EQ(names(HomeModel::modeCategories(catalog)),
              (std::vector<QString>{"День", "Ночь", "Пауза", "погружения", "Погружения"}));
}

TEST(HomeModelTest, NoCardIsSelectedWhileTheMixIsTheListenersOwn) {
    // A card's number is its mode's index in the catalogue, where sleep is the fifth; -1 stands
    // for no card.
    EXPECT_EQ(HomeModel::selectedCard(true, SoundMode::sleep), 4);
    EXPECT_EQ(HomeModel::selectedCard(false, SoundMode::sleep), -1);
}

TEST(AppCommandsTest, OnlyLocalFilesWithAMixExtensionAreImported) {
    // The test creates none of these files: the answer comes from the URL, by its last extension
    // and without regard to case. That is why a.selvo.txt fails, and so does a file called just
    // selvo.
    const QString dir = QDir::tempPath();
    const struct {
        QUrl url;
        bool mix;
    } cases[] = {
        {QUrl::fromLocalFile(dir + "/a.selvo"), true},
        {QUrl::fromLocalFile(dir + "/a.SELVO"), true},
        {QUrl::fromLocalFile(dir + "/a.selvotrack"), true},
        {QUrl::fromLocalFile(dir + "/a.JSON"), true},
        {QUrl::fromLocalFile(dir + "/a.Json"), true},
        {QUrl::fromLocalFile(dir + "/a.selvo.txt"), false},
        {QUrl::fromLocalFile(dir + "/selvo"), false},
        {QUrl::fromLocalFile(dir + "/a.jsonl"), false},
        {QUrl("https://example.org/a.selvo"), false},
        {QUrl(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppCommands::isMixFile(c.url), c.mix) << c.url.toString().toStdString();
}

} // namespace
} // namespace selvo
