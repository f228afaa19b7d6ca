#pragma once
// Files named on the command line, as the URLs the mix import takes: relative paths are
// resolved against the directory the program was started in, "file:" URLs are kept, options
// and other URLs are dropped.
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace selvo {

QList<QUrl> fileArguments(const QStringList& arguments, const QString& workingDirectory);

} // namespace selvo
