/*
 * Sorts command-line words into local file URLs, in their given order, by prefix tests alone; a
 * file that doesn't exist still gives a URL.
 */
#include "app/FileArguments.h"

#include <QDir>

namespace selvo {

QList<QUrl> fileArguments(const QStringList& arguments, const QString& workingDirectory) {
    QList<QUrl> out;
    const QDir base(workingDirectory);
    for (const QString& argument : arguments) {
        if (argument.isEmpty() || argument.startsWith(QLatin1Char('-'))) continue;
        if (argument.startsWith(QLatin1String("file:"))) {
            const QUrl url(argument);
            if (url.isValid() && url.isLocalFile()) out.append(url);
            continue;
        }
        if (argument.contains(QLatin1String("://"))) continue;
        // From /home/u, "../mix.x" gives /home/mix.x; an absolute path ignores the base.
        out.append(QUrl::fromLocalFile(QDir::cleanPath(base.absoluteFilePath(argument))));
    }
    return out;
}

} // namespace selvo
