#pragma once
// The stages of a night as devices record them, stored by their raw texts.
#include <QString>
#include <array>
#include <optional>
#include <string_view>

namespace selvo {

enum class SleepStage { awake, core, deep, rem, asleep, inBed };

// In the order of the list of all cases.
inline constexpr std::array<SleepStage, 6> allSleepStages{SleepStage::awake,  SleepStage::core,
                                                          SleepStage::deep,   SleepStage::rem,
                                                          SleepStage::asleep, SleepStage::inBed};

QString rawValue(SleepStage stage);
// The stage whose raw text is exactly `text`.
std::optional<SleepStage> sleepStageFromRaw(const QString& text);
// A health export's `value` attribute, compared whole and case-sensitive.
std::optional<SleepStage> sleepStageFromHealthValue(QStringView value);
// The same for the UTF-8 bytes the XML reader hands over, without making a text first.
std::optional<SleepStage> sleepStageFromHealthValue(std::string_view value);

// Rank in the night timeline: awake 5; core, deep and REM 4; asleep 2; in bed 1.
int timelinePriority(SleepStage stage);
// Core, deep, REM and asleep count as sleep; awake and in bed do not.
bool countsAsSleep(SleepStage stage);
// Core, deep and REM: a device that tells the stages apart.
bool isStagedSleep(SleepStage stage);

} // namespace selvo
