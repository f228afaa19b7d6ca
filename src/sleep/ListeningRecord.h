#pragma once
// One uninterrupted playback period of the sleep scene. It starts with end equal to start; the
// store's checkpoints move the end, never to before the start.
#include "sleep/SleepTime.h"

#include <QUuid>

namespace selvo {

struct ListeningRecord {
    QUuid id;
    SleepTime start = 0;
    SleepTime end = 0;

    friend bool operator==(const ListeningRecord&, const ListeningRecord&) = default;
};

} // namespace selvo
