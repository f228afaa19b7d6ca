#pragma once
// One word for how much the four musical layers of a mix move: the scene sliders, the sound
// field and the ritual step editor show it.
#include "model/Mix.h"

#include <QString>

namespace selvo {

// "Свой микс" when any musical layer's complexity lies more than 0.015 from the pad's; else
// by the pad's complexity: "Спокойно" below one third, "Живо" above two thirds, "Умеренно"
// otherwise (a pad complexity that is not a number included).
QString musicMovementSummary(const Mix& mix);

} // namespace selvo
