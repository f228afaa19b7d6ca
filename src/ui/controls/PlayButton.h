#pragma once
// The play / pause button's texts, the same in every view that shows one.
#include <QString>

namespace selvo {

struct PlayButton {
    // What pressing it does: "Пауза" while playing, "Играть" otherwise.
    static QString title(bool playing) {
        return playing ? QStringLiteral("Пауза") : QStringLiteral("Играть");
    }
    static QString symbol(bool playing) {
        return playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill");
    }
};

} // namespace selvo
