// The layer card's words and rules, the movement summary, and the card's wiring to the session.
#include "ui/controls/LayerCardModel.h"
#include "ui/controls/LayerCardText.h"
#include "ui/controls/MusicMovementSummary.h"
#include "ui_session.h"

#include "model/Mix.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace selvo {
namespace {

// Tests the layer card from its wording up to its effect on a session. The text and summary
// functions are called directly with values on and around their limits, including NaN and
// infinity. The card model then runs over a recorded source, whose log shows which writes and ends
// of edit reach the owner and in what order. The last test puts the card on a real session and
// follows a value into the mix and, once the edit ends, into the store.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Arguments run pad, melody, bass, drums. Warmth and levels keep the defaults of Mix, so the cases
// differ in complexity alone.
Mix withComplexities(double pad, double melody, double bass, double drums) {
    Mix m;
    m.shapeVersion = 1;
    m.padShape.complexity = pad;
    m.melodyShape.complexity = melody;
    m.bassShape.complexity = bass;
    m.drumsShape.complexity = drums;
    return m;
}

TEST(MusicMovementSummaryTest, TheLevelWordFollowsThePadWhileAllFourStayWithinTolerance) {
    // The pad is the reference for both the tolerance and the word. With the pad at 0.32 and drums
    // at 0.334 the gap is 0.014, so the mix still gets the pad's word although the drums alone are
    // past 0.33. A NaN pad counts as no gap at all, even beside 0.1 and 0.9, and takes the middle
    // word.
    const struct {
        double pad, melody, bass, drums;
        const char* word;
    } cases[] = {
        {0.5, 0.51, 0.49, 0.514, "Умеренно"},
        // 0.515 − 0.5 is slightly above 0.015 in double arithmetic.
        {0.5, 0.515, 0.5, 0.5, "Свой микс"},
        {0.5, 0.5, 0.515, 0.5, "Свой микс"},
        {0.5, 0.5, 0.5, 0.515, "Свой микс"},
        {0.5, 0.516, 0.5, 0.5, "Свой микс"},
        {0.2, 0.21, 0.21, 0.21, "Спокойно"},
        {1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0, "Умеренно"},
        {0.9, 0.89, 0.91, 0.9, "Живо"},
        {0.32, 0.32, 0.32, 0.334, "Спокойно"},
        {nan, 0.1, 0.9, 0.5, "Умеренно"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(musicMovementSummary(withComplexities(c.pad, c.melody, c.bass, c.drums)),
                  QString::fromUtf8(c.word))
            << c.pad << ' ' << c.melody << ' ' << c.bass << ' ' << c.drums;
}

TEST(LayerCardTextTest, AxisWordsHaveStrictThresholdsAndNaNIsTheMiddle) {
    // Both axes share the same limits, so one value serves both columns. The limits themselves
    // belong to the middle: 0.33 and 0.67 get the middle word, 0.3299 the low one and 0.6701 the
    // high one.
    const struct {
        double value;
        const char* complexity;
        const char* warmth;
    } cases[] = {
        {0.3299, "Просто", "Холодно"},        {0.33, "С вариациями", "Нейтрально"},
        {0.67, "С вариациями", "Нейтрально"}, {0.6701, "Сложно", "Тепло"},
        {0.2, "Просто", "Холодно"},           {0.8, "Сложно", "Тепло"},
        {nan, "С вариациями", "Нейтрально"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LayerCardText::complexityWord(c.value), QString::fromUtf8(c.complexity))
            << c.value;
        EXPECT_EQ(LayerCardText::warmthWord(c.value), QString::fromUtf8(c.warmth)) << c.value;
    }
}

TEST(LayerCardTextTest, PercentTruncatesAndHoldsOddValues) {
    // 0.999 gives 99 because the fraction is dropped, not rounded. Finite values outside the range
    // stop at 0 or 100, while the infinities are treated like NaN and give 50 instead of the
    // nearer end.
    const struct {
        double value;
        int percent;
    } cases[] = {{0.999, 99}, {1.2, 100}, {-0.1, 0}, {nan, 50}, {inf, 50}, {-inf, 50}, {0.25, 25}};
    for (const auto& c : cases)
        EXPECT_EQ(LayerCardText::percent(c.value), c.percent) << c.value;
}

TEST(LayerCardTextTest, TheSummaryLineSaysLockedThenSilentThenTheTwoWords) {
    const LayerShape shape{0.1, 0.9};
    // The level is zero here too, so this shows that the lock is looked at before silence.
    EXPECT_EQ(LayerCardText::summary(true, 0.0, shape), "По ритуалу");
    EXPECT_EQ(LayerCardText::summary(false, 0.0, shape), "Слой выключен");
    EXPECT_EQ(LayerCardText::summary(false, -0.3, shape), "Слой выключен");
    // A NaN level does not count as silent, unlike zero and negative levels, so the line goes on
    // to the two words.
    EXPECT_EQ(LayerCardText::summary(false, nan, shape), "Просто · Тепло");
    EXPECT_EQ(LayerCardText::summary(false, 0.4, LayerShape{nan, 0.5}),
              "С вариациями · Нейтрально");
}

TEST(LayerCardTextTest, ScreenReaderTexts) {
    EXPECT_EQ(LayerCardText::title(SoundLayer::drums), "Перкуссия");
    EXPECT_EQ(LayerCardText::headerName(SoundLayer::pad), "Гармония. Настройки слоя");
    EXPECT_EQ(LayerCardText::volumeName(SoundLayer::rain), "Дождь: громкость");
    EXPECT_EQ(LayerCardText::axisName(SoundLayer::bass, "Тембр"), "Бас: тембр");
    // The spoken value truncates just as the percent function does: 0.999 is read as 99.
    EXPECT_EQ(LayerCardText::axisValue("Тепло", 0.999), "Тепло, 99 процентов");
    // Only the right end label is lower-cased.
    EXPECT_EQ(LayerCardText::axisHint("Холоднее", "Теплее"), "Холоднее слева, теплее справа");
    // Corner 3 is full complexity without warmth. The card tests below use corner 1 for {1, 1} and
    // corner 2 for {0, 0}.
    EXPECT_EQ(LayerCardText::cornerName(SoundLayer::melody, 3), "Мелодия: сложно и холодно");
    EXPECT_EQ(LayerCardText::enableName(SoundLayer::noise), "Включить слой: Глубокий шум");
    EXPECT_EQ(LayerCardText::resetName(SoundLayer::ocean),
              "Океан: вернуть сложность и тембр выбранной темы");
    // The descriptions use the em dash.
    EXPECT_TRUE(LayerCardText::description(SoundLayer::pad).contains(QChar(0x2014)));
}

// A card over plain values that records what reaches its owner.
struct RecordedSource {
    // Zero makes the card start out silent; a test that needs a sounding layer raises it first.
    double level = 0.0;
    LayerShape shape{0.2, 0.8};
    bool locked = false;
    int resets = 0;
    int editsEnded = 0;
    // Writes, resets and ends of edit in order of arrival. Reads are not logged.
    QStringList calls;

    // The functions capture this object by pointer, so it must outlive the card and stay where it
    // is. The tests declare it before the card, which therefore is destroyed first.
    LayerCardSource source() {
        return {
            .level = [this] { return level; },
            .setLevel =
                [this](double v) {
                    level = v;
                    calls << QStringLiteral("level");
                },
            .shape = [this] { return shape; },
            .setShape =
                [this](const LayerShape& s) {
                    shape = s;
                    calls << QStringLiteral("shape");
                },
            .locked = [this] { return locked; },
            .reset =
                [this] {
                    ++resets;
                    calls << QStringLiteral("reset");
                },
            .editEnded =
                [this] {
                    ++editsEnded;
                    calls << QStringLiteral("end");
                },
        };
    }
};

TEST(LayerCardModelTest, ASilentLayerIsSwitchedOnAtAQuarterWithOneEndOfEdit) {
    RecordedSource r;
    LayerCardModel card(SoundLayer::melody, r.source());
    EXPECT_TRUE(card.silent());
    EXPECT_EQ(card.summary(), "Слой выключен");

    card.enableLayer();
    EXPECT_EQ(r.level, 0.25);
    EXPECT_EQ(card.volumeText(), "25%");
    // The level has to arrive before the end of the edit, and the end exactly once.
    EXPECT_EQ(r.calls, (QStringList{"level", "end"}));
    EXPECT_FALSE(card.silent());
    EXPECT_EQ(card.summary(), "Просто · Тепло");
}

TEST(LayerCardModelTest, CornersAndResetEndTheEditWhileSlidersAndThePadOnlyWrite) {
    RecordedSource r;
    r.level = 0.5;
    LayerCardModel card(SoundLayer::bass, r.source());

    card.chooseCorner(1);
    EXPECT_EQ(r.shape, (LayerShape{1.0, 1.0}));
    card.chooseCorner(2);
    EXPECT_EQ(r.shape, (LayerShape{0.0, 0.0}));
    card.chooseCorner(4); // no such corner
    card.reset();
    // Each valid corner gives a write and then an end, and so does the reset. Corner 4 adds
    // neither.
    EXPECT_EQ(r.calls, (QStringList{"shape", "end", "shape", "end", "reset", "end"}));

    r.calls.clear();
    // Changed behind the card's back: setting one axis must take the other from the source's
    // current shape, so the warmth of 0.6 survives the new complexity.
    r.shape = {0.3, 0.6};
    card.setComplexity(0.9);
    EXPECT_EQ(r.shape, (LayerShape{0.9, 0.6}));
    card.setWarmth(0.1);
    EXPECT_EQ(r.shape, (LayerShape{0.9, 0.1}));
    card.setShape(0.4, 0.7);
    card.setLevel(0.8);
    EXPECT_EQ(r.calls, (QStringList{"shape", "shape", "shape", "level"}));
    // Clearing the log left this counter alone. It still holds the 3 from the two corners and the
    // reset, so the four later writes ended no edit.
    EXPECT_EQ(r.editsEnded, 3);
}

TEST(LayerCardModelTest, ALockedCardChangesNothingButStillEndsAnEditOnRequest) {
    RecordedSource r;
    r.locked = true;
    LayerCardModel card(SoundLayer::pad, r.source());
    EXPECT_EQ(card.summary(), "По ритуалу");

    card.setLevel(0.7);
    card.setShape(0.1, 0.1);
    card.setComplexity(0.9);
    card.chooseCorner(0);
    card.enableLayer();
    card.reset();
    // Ends of edit are logged as well, so an empty log also shows that a locked corner, switch-on
    // or reset does not send one.
    EXPECT_TRUE(r.calls.isEmpty()) << r.calls.join(' ').toStdString();

    card.editEnded(); // the card going away still commits
    EXPECT_EQ(r.editsEnded, 1);
}

TEST(LayerCardModelTest, OnTheSessionTheLevelIsClampedIntoTheOwnMixAndTheShapeSavedAtTheEnd) {
    test::UiSession s;
    LayerCardModel card(*s.session, SoundLayer::bass);
    QSignalSpy changed(&card, &LayerCardModel::changed);

    // The order of the rows matters for the signal count below. Finite levels are held to 0 and 1,
    // but infinity is stored as 0, not as the upper end.
    const struct {
        double given, stored;
    } levels[] = {{1.7, 1.0}, {-0.2, 0.0}, {nan, 0.0}, {inf, 0.0}, {0.4, 0.4}};
    for (const auto& l : levels) {
        card.setLevel(l.given);
        EXPECT_EQ(s.session->mix().bass, l.stored) << l.given;
    }
    // The stored level moves to 1, to 0 and finally to 0.4. NaN and infinity find it at 0 already
    // and so raise no signal.
    EXPECT_EQ(changed.count(), 3) << "once for each real change";

    // Reads the last mix back from the store. If there is none, the shape {-1, -1} cannot equal an
    // expected one, so a missing save fails the final check.
    const auto savedBass = [&s] {
        const auto mix = Mix::fromJson(
            QJsonDocument::fromJson(s.store.dataValue(QStringLiteral("lastMix"))).object());
        return mix ? mix->bassShape : LayerShape{-1, -1};
    };
    card.setShape(0.9, 0.1);
    // The session's effective mix carries the new shape at once, while the store waits for the end
    // of the edit.
    EXPECT_EQ(s.session->effectiveMix().bassShape, (LayerShape{0.9, 0.1}));
    EXPECT_EQ(card.complexity(), 0.9);
    EXPECT_NE(savedBass(), (LayerShape{0.9, 0.1})) << "saved only once the edit ends";
    card.editEnded();
    EXPECT_EQ(savedBass(), (LayerShape{0.9, 0.1}));
}

} // namespace
} // namespace selvo
