// The sleep window's view-models without a window: the calendar, the night's source and
// segments, the lists, the import through the file dialog, the manual night and the chart.
#include "sleep_fixture.h"
#include "support/FakeFileDialogs.h"
#include "ui/sleep/SleepChartModel.h"
#include "ui/sleep/SleepWindowModel.h"

#include <gtest/gtest.h>

namespace selvo::test {
namespace {

class SleepWindowModelTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    FileSleepStore store{dir.filePath(QStringLiteral("sleep-log.json"))};
    FakeFileDialogs dialogs;
    SleepTime now = berlinTime(2026, 3, 18, 21, 15);
    std::unique_ptr<SleepWindowModel> model;

    void open() {
        model =
            std::make_unique<SleepWindowModel>(store, dialogs, berlin(), [this] { return now; });
    }

    void import(const std::vector<ExportRecord>& records) {
        store.importHealth(writeExport(dir, records));
        finishImport(store);
        ASSERT_TRUE(store.message()->startsWith(QStringLiteral("Добавлено")));
    }

    // The cell of day `day` of the shown month.
    int cellOf(int day) const {
        const auto cells = model->monthDays();
        for (int i = 0; i < cells.size(); ++i)
            if (cells[i] && cells[i]->day() == day) return i;
        return -1;
    }
};

TEST_F(SleepWindowModelTest, TheMonthStartsOnMondayWithItsBlanksAndMovesAcrossYears) {
    open();
    const struct {
        QDate month;
        int cells;
        int blanks;
    } months[] = {{{2027, 2, 1}, 28, 0}, {{2026, 3, 1}, 37, 6}, {{2026, 2, 1}, 34, 6}};
    for (const auto& m : months) {
        model->state().setMonth(m.month);
        const auto cells = model->monthDays();
        EXPECT_EQ(cells.size(), m.cells) << m.month.toString().toStdString();
        EXPECT_EQ(std::count(cells.begin(), cells.end(), std::nullopt), m.blanks);
        EXPECT_EQ(model->days().size(), m.cells);
        EXPECT_EQ(cells[m.blanks], m.month);
    }

    model->state().setMonth({2026, 1, 1});
    const SleepTime selected = model->state().selected();
    model->moveMonth(-1);
    EXPECT_EQ(model->state().month(), QDate(2025, 12, 1));
    EXPECT_EQ(model->monthTitle(), "декабрь 2025 г.");
    model->moveMonth(1);
    model->moveMonth(-13);
    EXPECT_EQ(model->state().month(), QDate(2024, 12, 1));
    model->moveMonth(1);
    EXPECT_EQ(model->state().month(), QDate(2025, 1, 1));
    EXPECT_EQ(model->state().selected(), selected) << "a month step keeps the night";
}

TEST_F(SleepWindowModelTest, ANewDayResetsTheSourceAndTheMonthAndTheSameDayDoesNot) {
    open();
    // On opening: today's night, the current month, today's cell both selected and today.
    EXPECT_EQ(model->state().month(), QDate(2026, 3, 1));
    EXPECT_EQ(model->nightTitle(), "Ночь к 18 марта");
    const QVariantMap todayCell = model->days().at(cellOf(18)).toMap();
    EXPECT_TRUE(todayCell.value("selected").toBool());
    EXPECT_TRUE(todayCell.value("today").toBool());

    // Today's cell stands for 00:00, not the moment of opening: a change.
    model->chooseSource(QStringLiteral("B"));
    model->selectDay(cellOf(18));
    EXPECT_EQ(model->state().source(), "");
    EXPECT_EQ(model->state().selected(), berlinTime(2026, 3, 18, 0));

    // The same day again changes nothing, even from another month.
    model->chooseSource(QStringLiteral("B"));
    model->moveMonth(2);
    QSignalSpy night(model.get(), &SleepWindowModel::nightChanged);
    model->state().setSelected(berlinTime(2026, 3, 18, 0));
    EXPECT_EQ(model->state().source(), "B");
    EXPECT_EQ(model->state().month(), QDate(2026, 5, 1));
    EXPECT_EQ(night.count(), 0);

    // Another day: the chosen source goes and the calendar shows that day's month.
    model->selectDay(cellOf(5));
    EXPECT_EQ(model->state().source(), "");
    EXPECT_EQ(model->state().month(), QDate(2026, 5, 1));
    EXPECT_EQ(model->nightTitle(), "Ночь к 5 мая");
    EXPECT_TRUE(model->selectDate(QStringLiteral("14.12.2026")));
    EXPECT_EQ(model->state().month(), QDate(2026, 12, 1));
    EXPECT_EQ(model->selectedDateText(), "14.12.2026");
    EXPECT_FALSE(model->selectDate(QStringLiteral("31.02.2026")));
    EXPECT_EQ(model->selectedDateText(), "14.12.2026");
    model->selectToday();
    EXPECT_EQ(model->state().month(), QDate(2026, 3, 1));
    EXPECT_EQ(model->state().selected(), now);
}

TEST_F(SleepWindowModelTest, ANightShowsOneSourceAtATimeFirstTheBestOne) {
    import({
        {"AsleepCore", "2026-03-17 23:30:00 +0100", "2026-03-18 01:00:00 +0100", "Watch"},
        {"AsleepDeep", "2026-03-18 01:00:00 +0100", "2026-03-18 02:00:00 +0100", "Watch"},
        {"Awake", "2026-03-18 01:30:00 +0100", "2026-03-18 01:40:00 +0100", "Watch"},
        {"InBed", "2026-03-17 23:00:00 +0100", "2026-03-18 07:10:00 +0100", "Phone"},
        {"AsleepCore", "2026-03-16 23:00:00 +0100", "2026-03-17 06:00:00 +0100", "Phone"},
        {"AsleepREM", "2026-03-15 04:00:00 +0100", "2026-03-15 05:00:00 +0100", ""},
    });
    open();
    EXPECT_EQ(model->sources(), (QStringList{"Watch", "Phone"}));
    EXPECT_EQ(model->source(), "Watch");
    ASSERT_EQ(model->segments().size(), 4); // core, deep, awake, deep
    EXPECT_EQ(model->segments()[2].stage, SleepStage::awake);
    EXPECT_EQ(model->chartStart(), "23:30");
    EXPECT_EQ(model->chartEnd(), "02:00");
    EXPECT_EQ(model->sleepTotal(), "2 ч 20 мин");
    ASSERT_EQ(model->legend().size(), 3); // awake, core, deep in the declared order
    EXPECT_EQ(model->legend()[0].toMap().value("label"), "Бодрствование");
    EXPECT_EQ(model->legend()[2].toMap().value("total"), "50 мин");

    model->chooseSource(QStringLiteral("Phone"));
    ASSERT_EQ(model->segments().size(), 1);
    EXPECT_EQ(model->segments()[0].stage, SleepStage::inBed);
    EXPECT_EQ(model->sleepTotal(), "0 мин");

    // Another night starts with its own first source; coming back does not restore the choice.
    model->selectDay(cellOf(17));
    EXPECT_EQ(model->source(), "Phone");
    model->selectDay(cellOf(18));
    EXPECT_EQ(model->source(), "Watch");
    // A chosen source the night lacks falls back to the first, and stays chosen.
    model->chooseSource(QStringLiteral("Ring"));
    EXPECT_EQ(model->source(), "Watch");
    EXPECT_EQ(model->state().source(), "Ring");

    // A source named with the empty text is a source all the same.
    model->selectDay(cellOf(15));
    EXPECT_EQ(model->sources(), QStringList{""});
    EXPECT_EQ(model->segments().size(), 1);

    model->selectDay(cellOf(10));
    EXPECT_TRUE(model->sources().isEmpty());
    EXPECT_EQ(model->source(), "");
    EXPECT_TRUE(model->segments().isEmpty());

    // The dots: sleep on the 17th and 18th, sound nowhere.
    const QVariantList days = model->days();
    for (int d : {14, 15, 16, 17, 18, 19})
        EXPECT_EQ(days[cellOf(d)].toMap().value("sleep").toBool(), d == 15 || d == 17 || d == 18)
            << d;
}

TEST_F(SleepWindowModelTest, TheListsShowTheNightsDiaryAndItsListeningUntilNow) {
    store.addDiary(berlinTime(2026, 3, 18, 2), berlinTime(2026, 3, 18, 6), QStringLiteral("b"));
    store.addDiary(berlinTime(2026, 3, 17, 23, 30), berlinTime(2026, 3, 18, 7, 30), QString());
    store.beginListening(QDateTime(QDate(2026, 3, 17), QTime(21, 0), QTimeZone::utc()));
    store.checkpoint(QDateTime(QDate(2026, 3, 17), QTime(21, 45), QTimeZone::utc()), true);
    open();
    ASSERT_EQ(model->diary().size(), 2);
    EXPECT_EQ(model->diary()[0].toMap().value("line"), "23:30 — 07:30 · 8 ч 0 мин");
    EXPECT_EQ(model->diary()[0].toMap().value("note"), "");
    EXPECT_EQ(model->diary()[1].toMap().value("note"), "b");
    ASSERT_EQ(model->listening().size(), 1);
    EXPECT_EQ(model->listening()[0].toMap().value("line"), "22:00 — 22:45");
    EXPECT_EQ(model->listening()[0].toMap().value("duration"), "45 мин");
    EXPECT_FALSE(model->listening()[0].toMap().value("active").toBool());

    // While the sleep scene plays, the record runs until now.
    QSignalSpy month(model.get(), &SleepWindowModel::monthChanged);
    store.beginListening(QDateTime(QDate(2026, 3, 18), QTime(19, 0), QTimeZone::utc()));
    EXPECT_EQ(month.count(), 1) << "the 19th gets its sound dot";
    EXPECT_EQ(model->listening().size(), 1) << "today's night ended at noon";
    model->selectDay(cellOf(19));
    ASSERT_EQ(model->listening().size(), 1);
    EXPECT_EQ(model->listening()[0].toMap().value("line"), "20:00 — сейчас");
    EXPECT_EQ(model->listening()[0].toMap().value("duration"), "1 ч 15 мин");
    EXPECT_TRUE(model->listening()[0].toMap().value("active").toBool());
    EXPECT_TRUE(model->days()[cellOf(19)].toMap().value("listening").toBool());
}

TEST_F(SleepWindowModelTest, TheImportGoesThroughTheFileDialogAndTheStoreReportsIt) {
    open();
    QSignalSpy state(model.get(), &SleepWindowModel::storeStateChanged);
    model->openImport();
    EXPECT_TRUE(model->importOpen());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // One existing XML file, under the window's own title.
    EXPECT_FALSE(dialogs.last().saving);
    EXPECT_EQ(dialogs.last().request.title, "Импорт Apple Health");
    ASSERT_EQ(dialogs.last().request.types.size(), 1);
    EXPECT_EQ(dialogs.last().request.types[0].name, "Экспорт Apple Health");
    EXPECT_EQ(dialogs.last().request.types[0].extensions, QStringList{"xml"});
    EXPECT_FALSE(dialogs.last().request.anyFile);
    model->openImport(); // already open
    EXPECT_EQ(dialogs.shown.size(), 1u);

    dialogs.cancel();
    EXPECT_FALSE(model->importOpen());
    EXPECT_FALSE(model->hasMessage());

    model->openImport();
    dialogs.fail(QStringLiteral("Нет доступа к файлу."));
    EXPECT_FALSE(model->importOpen());
    EXPECT_EQ(model->message(), "Нет доступа к файлу.");
    model->clearMessage();
    EXPECT_FALSE(model->hasMessage());

    model->openImport();
    dialogs.choose(writeExport(dir, {{"AsleepREM", "2026-03-18 03:00:00 +0100",
                                      "2026-03-18 03:20:00 +0100", "Watch"}})
                       .toLocalFile());
    EXPECT_FALSE(model->importOpen());
    EXPECT_TRUE(model->importing());
    finishImport(store);
    EXPECT_FALSE(model->importing());
    EXPECT_TRUE(model->message().startsWith(QStringLiteral("Добавлено записей сна: 1.")));
    EXPECT_EQ(model->sources(), QStringList{"Watch"});
    EXPECT_GT(state.count(), 0);

    // A dialog that closes after its window has gone reaches nothing.
    model->openImport();
    model.reset();
    dialogs.choose(dir.filePath(QStringLiteral("export.xml")));
    EXPECT_FALSE(store.importing());
}

TEST_F(SleepWindowModelTest, TheManualNightDefaultsToHalfPastElevenUntilHalfPastSeven) {
    // The night the clocks go forward: 7 hours of real time, still valid.
    now = berlinTime(2024, 3, 31, 15);
    open();
    model->openManual();
    ManualNightModel* form = model->manual();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(model->state().manualOpen());
    EXPECT_EQ(form->start()->dateText(), "30 марта 2024");
    EXPECT_EQ(form->start()->hour(), 23);
    EXPECT_EQ(form->start()->minute(), 30);
    EXPECT_EQ(form->end()->hour(), 7);
    EXPECT_EQ(form->end()->moment() - form->start()->moment(), 7 * 3600.0);
    EXPECT_TRUE(form->valid());

    // A time the clocks skip becomes the next one that exists.
    form->end()->setHour(2);
    EXPECT_EQ(form->end()->hour(), 3);
    EXPECT_EQ(form->end()->minute(), 0);

    QSignalSpy valid(form, &ManualNightModel::validChanged);
    // 48 hours of real time after 23:30 winter time is 00:30 summer time two days later.
    form->end()->stepDay(2);
    form->end()->setHour(0);
    form->end()->setMinute(30);
    EXPECT_EQ(form->end()->moment() - form->start()->moment(), 48 * 3600.0);
    EXPECT_TRUE(form->valid());
    form->end()->setMinute(31);
    EXPECT_FALSE(form->valid());
    form->end()->stepDay(-3);
    form->end()->setHour(23); // 30 March 23:31: after the start again, by a minute
    EXPECT_TRUE(form->valid());
    form->end()->setMinute(30); // equal to the start
    EXPECT_FALSE(form->valid());
    EXPECT_EQ(valid.count(), 5); // one per flip: two days on was too long at first

    // "Отмена" stores nothing; the next opening starts from the defaults again.
    form->cancel();
    EXPECT_EQ(model->manual(), nullptr);
    EXPECT_FALSE(model->state().manualOpen());
    EXPECT_TRUE(store.archive().diary.isEmpty());
    model->openManual();
    form = model->manual();
    EXPECT_EQ(form->end()->hour(), 7);
    form->setNote(QStringLiteral("  \n "));
    form->save();
    EXPECT_EQ(model->manual(), nullptr);
    ASSERT_EQ(store.archive().diary.size(), 1);
    EXPECT_EQ(store.archive().diary[0].note, "");
    EXPECT_EQ(model->diary().size(), 1);
}

TEST(SleepChartModelTest, GeometryFollowsTheRowsAndTheSpan) {
    const QList<SleepSegment> four{{0, 600, SleepStage::core, "W"},
                                   {600, 1200, SleepStage::deep, "W"},
                                   {1200, 2400, SleepStage::rem, "W"}};
    const SleepChartModel chart(four);
    EXPECT_EQ(chart.stages(), (QList<SleepStage>{SleepStage::awake, SleepStage::rem,
                                                 SleepStage::core, SleepStage::deep}));
    const SleepChartModel::Layout layout = chart.layout({500, 190});
    EXPECT_DOUBLE_EQ(layout.canvas.height(), 172);
    EXPECT_DOUBLE_EQ(layout.pitch, 43);
    EXPECT_DOUBLE_EQ(layout.canvas.left(), 84);
    ASSERT_EQ(layout.bars.size(), 3);
    const QRectF core = layout.bars[0].rect;
    EXPECT_DOUBLE_EQ(core.height(), 25.8);
    EXPECT_DOUBLE_EQ(core.top(), 2 * 43 + 8.6); // the core row is the third
    EXPECT_DOUBLE_EQ(core.left(), 84);
    EXPECT_DOUBLE_EQ(core.width(), 416.0 / 4);
    EXPECT_DOUBLE_EQ(layout.bars[2].rect.right(), 500);
    EXPECT_DOUBLE_EQ(layout.axis.top(), 176);
    EXPECT_DOUBLE_EQ(layout.axis.height(), 14);
    EXPECT_EQ(layout.labels.size(), 4);
    EXPECT_DOUBLE_EQ(layout.labels[3].bottom(), 172);

    // A single segment of no length still shows, one point wide at the left.
    const SleepChartModel instant({{50, 50, SleepStage::awake, "W"}});
    EXPECT_EQ(instant.span(), 1.0);
    const auto bar = instant.layout({500, 190}).bars.at(0).rect;
    EXPECT_DOUBLE_EQ(bar.left(), 84);
    EXPECT_DOUBLE_EQ(bar.width(), 1);
    EXPECT_TRUE(SleepChartModel().layout({500, 190}).bars.isEmpty());
}

TEST(SleepChartModelTest, RowsComeFromTheStagesPresentAndTotalsCountOnlySleep) {
    const auto rows = [](std::initializer_list<SleepStage> stages) {
        QList<SleepSegment> list;
        double t = 0;
        for (const SleepStage s : stages) {
            list.append({t, t + 600, s, "W"});
            t += 600;
        }
        return SleepChartModel(list);
    };
    using S = SleepStage;
    EXPECT_EQ(rows({S::awake}).stages().size(), 4);
    EXPECT_EQ(rows({S::inBed, S::asleep}).stages(),
              (QList<S>{S::awake, S::rem, S::core, S::deep, S::asleep, S::inBed}));
    EXPECT_EQ(rows({S::inBed}).stages().last(), S::inBed);
    EXPECT_EQ(rows({S::inBed}).stages().size(), 5);

    const SleepChartModel all = rows({S::inBed, S::core, S::deep, S::awake, S::rem, S::asleep});
    EXPECT_EQ(all.sleepTotal(), 4 * 600.0);
    EXPECT_EQ(all.stageTotal(S::awake), 600.0);
    EXPECT_EQ(all.legend(), (QList<S>{S::awake, S::core, S::deep, S::rem, S::asleep, S::inBed}));
    EXPECT_EQ(rows({S::awake}).sleepTotal(), 0.0);
}

} // namespace
} // namespace selvo::test
