// Addresses handed to the program: its command line, and a later launch's list over D-Bus.
// One argument per line. Only local files may come out of either.
#include "app/FileArguments.h"
#include "app/SingleInstance.h"

#include <QObject>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QStringList arguments =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))
            .split(QLatin1Char('\n'));
    for (const QUrl& url : selvo::fileArguments(arguments, QStringLiteral("/home/user/music")))
        if (!url.isLocalFile()) std::abort();

    selvo::SingleInstance instance;
    QObject::connect(&instance, &selvo::SingleInstance::filesOpened, [](const QList<QUrl>& files) {
        for (const QUrl& url : files)
            if (!url.isLocalFile()) std::abort();
    });
    instance.Open(arguments);
    return 0;
}
