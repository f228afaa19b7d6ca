// One night's overlapping records become one timeline: the highest-ranking stage wins each
// slice, touching pieces of one stage and source join, gaps stay empty.
#include "sleep/SleepNight.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace selvo {
namespace {

// Minutes from midnight; 23:00 the evening before is -60.
SleepTime clock(int hours, int minutes = 0) {
    // Hours from 12 up belong to the evening before. The 24 comes off the hour alone, so minutes
    // still count forward: clock(23, 30) is -1 * 3600 + 30 * 60 = -1800 seconds, and clock(1, 10)
    // is 4200. Noon becomes -12 hours, so a piece that ends at noon of the morning can't be
    // written this way.
    return (hours >= 12 ? hours - 24 : hours) * 3600.0 + minutes * 60.0;
}

// The stage comes first here, while a SleepSegment takes start, end, stage and source; segments()
// does the reordering.
struct Piece {
    SleepStage stage;
    SleepTime start;
    SleepTime end;
    // Pieces that name no source share this one, which lets touching pieces of one stage join. A
    // case about sources has to name them.
    const char* source = "A";
};

// Keeps the pieces in the order given, because some cases differ only in the order of their input.
QList<SleepSegment> segments(const std::vector<Piece>& pieces) {
    QList<SleepSegment> out;
    for (const Piece& p : pieces)
        out.append({p.start, p.end, p.stage, QString::fromUtf8(p.source)});
    return out;
}

// Writes a list as one string, so a mismatch prints both timelines whole. Order counts, and times
// are cut to whole minutes: deep from clock(1) to clock(2) becomes "deep 60-120 A; ". A difference
// that stays within the same minute would not show.
std::string text(const QList<SleepSegment>& list) {
    std::string out;
    for (const SleepSegment& s : list)
        out += rawValue(s.stage).toStdString() + ' ' + std::to_string(int(s.start / 60)) + '-' +
               std::to_string(int(s.end / 60)) + ' ' + s.source.toStdString() + "; ";
    return out;
}

using S = SleepStage;

// In minutes, "stages inside in bed" has inBed -60 to 420, core -30 to 180 and deep 60 to 120.
// Each start or end is a possible cut, and the winner of each slice gives inBed to -30, core to
// 60, deep to 120, core to 180 and inBed to 420.
TEST(NormalisationTest, TheCasesOfOneNight) {
    const struct {
        const char* name;
        std::vector<Piece> input;
        // Slices that were cut and won by the same stage and source are joined again. In the
        // reversed case the cuts at 60 and 90 split core into three slices, yet one piece from 0
        // to 120 is expected.
        std::vector<Piece> expected;
    } cases[] = {
        {"empty", {}, {}},
        {"zero length", {{S::core, clock(1), clock(1)}}, {}},
        {"awake inside core",
         {{S::core, clock(0), clock(2)}, {S::awake, clock(1), clock(1, 10)}},
         {{S::core, clock(0), clock(1)},
          {S::awake, clock(1), clock(1, 10)},
          {S::core, clock(1, 10), clock(2)}}},
        {"stages inside in bed",
         {{S::inBed, clock(23), clock(7)},
          {S::core, clock(23, 30), clock(3)},
          {S::deep, clock(1), clock(2)}},
         {{S::inBed, clock(23), clock(23, 30)},
          {S::core, clock(23, 30), clock(1)},
          {S::deep, clock(1), clock(2)},
          {S::core, clock(2), clock(3)},
          {S::inBed, clock(3), clock(7)}}},
        {"rem inside asleep",
         {{S::asleep, clock(0), clock(4)}, {S::rem, clock(1), clock(1, 30)}},
         {{S::asleep, clock(0), clock(1)},
          {S::rem, clock(1), clock(1, 30)},
          {S::asleep, clock(1, 30), clock(4)}}},
        {"equal rank, the later start wins",
         {{S::core, clock(0), clock(2)}, {S::deep, clock(1), clock(3)}},
         {{S::core, clock(0), clock(1)}, {S::deep, clock(1), clock(3)}}},
        {"equal start, rem over core",
         {{S::core, clock(0), clock(2)}, {S::rem, clock(0), clock(1)}},
         {{S::rem, clock(0), clock(1)}, {S::core, clock(1), clock(2)}}},
        {"equal start, rem over core in the other order",
         {{S::rem, clock(0), clock(1)}, {S::core, clock(0), clock(2)}},
         {{S::rem, clock(0), clock(1)}, {S::core, clock(1), clock(2)}}},
        {"equal start, deep over core",
         {{S::deep, clock(0), clock(1)}, {S::core, clock(0), clock(1)}},
         {{S::deep, clock(0), clock(1)}}},
        {"same stage and start, the first source wins",
         {{S::core, clock(0), clock(1), "A"}, {S::core, clock(0), clock(1), "B"}},
         {{S::core, clock(0), clock(1), "A"}}},
        {"same stage and start, the first source wins in the other order",
         {{S::core, clock(0), clock(1), "B"}, {S::core, clock(0), clock(1), "A"}},
         {{S::core, clock(0), clock(1), "B"}}},
        {"touching pieces join",
         {{S::core, clock(0), clock(1)}, {S::core, clock(1), clock(2)}},
         {{S::core, clock(0), clock(2)}}},
        {"a gap stays empty",
         {{S::core, clock(0), clock(1)}, {S::core, clock(2), clock(3)}},
         {{S::core, clock(0), clock(1)}, {S::core, clock(2), clock(3)}}},
        {"other sources do not join",
         {{S::core, clock(0), clock(1), "A"}, {S::core, clock(1), clock(2), "B"}},
         {{S::core, clock(0), clock(1), "A"}, {S::core, clock(1), clock(2), "B"}}},
        {"duplicates count once",
         {{S::deep, clock(2), clock(3)}, {S::deep, clock(2), clock(3)}},
         {{S::deep, clock(2), clock(3)}}},
        {"a reversed segment only adds boundaries",
         {{S::core, clock(0), clock(2)}, {S::awake, clock(1, 30), clock(1)}},
         {{S::core, clock(0), clock(2)}}},
        {"unsorted input",
         {{S::rem, clock(3), clock(4)}, {S::core, clock(1), clock(3)}},
         {{S::core, clock(1), clock(3)}, {S::rem, clock(3), clock(4)}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(SleepNight::normalized(segments(c.input))), text(segments(c.expected)))
            << c.name;
}

} // namespace
} // namespace selvo
