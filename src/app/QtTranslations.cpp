#include "app/QtTranslations.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace selvo {

bool installQtTranslations(QCoreApplication& app) {
    // The formats Qt writes by itself (the kinds of files in a dialog, numbers in a spin box)
    // follow the interface's language too.
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QLocale::setDefault(russian);
    // A desktop's own dialogs shown through Qt's integration (GTK's file chooser) take their
    // texts from the system's catalogues: Russian first, the listener's own list after it.
    const QByteArray languages = qgetenv("LANGUAGE");
    if (!languages.startsWith("ru:") && languages != "ru")
        qputenv("LANGUAGE", languages.isEmpty() ? QByteArray("ru") : "ru:" + languages);
    // Owned by the application, so that it lives as long as the texts it translates.
    auto* translator = new QTranslator(&app);
    if (!translator->load(russian, QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace selvo
