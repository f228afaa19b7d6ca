#pragma once
// GTK's own settings file (settings.ini in the gtk-4.0 and gtk-3.0 folders of the user's config
// folder), where a desktop without the settings portal keeps whether it wants animations.
#include <QByteArray>
#include <QString>
#include <optional>

namespace selvo {

// `gtk-enable-animations` of the [Settings] group in the text of a settings file: "true" or
// "1" is true, "false" or "0" false (any case); none when the key is missing or its value is
// neither. The last line of the key decides.
std::optional<bool> gtkEnableAnimations(const QByteArray& settingsText);
// The same from the file at `path`, read only when it is a regular file of at most 64 KiB
// (a pipe or a device there is passed over, never waited on).
std::optional<bool> readGtkEnableAnimations(const QString& path);

} // namespace selvo
