#pragma once
// The texts Qt itself draws (the file dialog's buttons, the standard dialog buttons) and the
// formats it writes (kinds of files, numbers) in Russian, like the rest of the interface,
// whatever the system's language.
#include <QCoreApplication>

namespace selvo {

// Makes Russian the default locale and the first language of the desktop's own dialogs
// (LANGUAGE), and installs Qt's Russian catalogue on `app`; false when the
// catalogue is not installed, in which case Qt's own texts stay in English.
bool installQtTranslations(QCoreApplication& app);

} // namespace selvo
