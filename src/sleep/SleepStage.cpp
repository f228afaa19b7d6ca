/*
 * Translates sleep stages to and from their texts and ranks them for the timeline. Two tables
 * drive the text side: one holds a single stored text per stage, the other maps health export
 * values onto stages and is only read in that direction. A new stage has to be added to the
 * tables, the priority switch and the sleep predicates here, as well as to the list of all stages.
 */
#include "sleep/SleepStage.h"

#include "model/RawValue.h"

namespace selvo {

namespace {

struct StageNames {
    SleepStage stage;
    const char* raw;
};

constexpr std::array<StageNames, 6> rawNames{{{SleepStage::awake, "awake"},
                                              {SleepStage::core, "core"},
                                              {SleepStage::deep, "deep"},
                                              {SleepStage::rem, "rem"},
                                              {SleepStage::asleep, "asleep"},
                                              {SleepStage::inBed, "inBed"}}};

// Two export texts mean asleep, so this table cannot be turned round to find one text per stage.
constexpr std::array<StageNames, 7> healthNames{
    {{SleepStage::awake, "HKCategoryValueSleepAnalysisAwake"},
     {SleepStage::core, "HKCategoryValueSleepAnalysisAsleepCore"},
     {SleepStage::deep, "HKCategoryValueSleepAnalysisAsleepDeep"},
     {SleepStage::rem, "HKCategoryValueSleepAnalysisAsleepREM"},
     {SleepStage::asleep, "HKCategoryValueSleepAnalysisAsleep"},
     {SleepStage::asleep, "HKCategoryValueSleepAnalysisAsleepUnspecified"},
     {SleepStage::inBed, "HKCategoryValueSleepAnalysisInBed"}}};

} // namespace

// A value outside the enum matches no row and gives a null string.
QString rawValue(SleepStage stage) {
    for (const StageNames& n : rawNames)
        if (n.stage == stage) return QString::fromLatin1(n.raw);
    return {};
}

std::optional<SleepStage> sleepStageFromRaw(const QString& text) {
    return fromRawValue(allSleepStages, text);
}

std::optional<SleepStage> sleepStageFromHealthValue(QStringView value) {
    for (const StageNames& n : healthNames)
        if (value == QLatin1String(n.raw)) return n.stage;
    return std::nullopt;
}

// Whole texts are compared, so the row ending in "Asleep" does not catch "AsleepCore", although it
// is a prefix of it, and the row order does not matter.
std::optional<SleepStage> sleepStageFromHealthValue(std::string_view value) {
    for (const StageNames& n : healthNames)
        if (value == n.raw) return n.stage;
    return std::nullopt;
}

int timelinePriority(SleepStage stage) {
    switch (stage) {
    case SleepStage::awake:
        return 5;
    case SleepStage::core:
    case SleepStage::deep:
    case SleepStage::rem:
        return 4;
    case SleepStage::asleep:
        return 2;
    case SleepStage::inBed:
        return 1;
    }
    // Reached only by a value outside the enum, which then ranks below in bed.
    return 0;
}

// Builds on isStagedSleep, so a stage added there counts as sleep here too.
bool countsAsSleep(SleepStage stage) {
    return isStagedSleep(stage) || stage == SleepStage::asleep;
}

bool isStagedSleep(SleepStage stage) {
    return stage == SleepStage::core || stage == SleepStage::deep || stage == SleepStage::rem;
}

} // namespace selvo
