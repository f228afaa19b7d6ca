#include "ui/shell/FileDialogs.h"

namespace selvo {

// Anchors the interface's vtable in one object file.
FileDialogs::~FileDialogs() = default;

FileType mixFileType() {
    return {QStringLiteral("Миксы Selvo"),
            {QStringLiteral("selvo"), QStringLiteral("selvotrack"), QStringLiteral("json")}};
}

} // namespace selvo
