#pragma once
// How a sleep stage is shown: its Russian label and its colour, the same in the chart's rows,
// its bars and the legend.
#include "sleep/SleepStage.h"

#include <QColor>
#include <QString>

namespace selvo {

QString stageLabel(SleepStage stage);
QColor stageColor(SleepStage stage);

} // namespace selvo
