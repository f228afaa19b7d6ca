/*
 * Overrides the display text of two columns, size and date, when the source is a QFileSystemModel.
 * Every other role, column or source keeps the answer of QIdentityProxyModel.
 */
#include "ui/shell/FileListingProxy.h"

#include <QDateTime>
#include <QFileSystemModel>
#include <QLocale>

namespace selvo {

QString FileListingProxy::sizeText(qint64 bytes, const QLocale& locale) {
    // Qt's own wording of a few bytes has no plural forms in every language: the unit alone.
    if (bytes < 1024) return locale.toString(bytes) + QStringLiteral(" Б");
    // The units step by 1024 and keep one decimal: 5000 bytes is 5000 / 1024 = 4.88, written as
    // 4.9 kilobytes with the locale's decimal sign.
    return locale.formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

QVariant FileListingProxy::data(const QModelIndex& index, int role) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (files == nullptr || role != Qt::DisplayRole || !index.isValid())
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    const QLocale locale;
    switch (index.column()) {
    case sizeColumn:
        // A folder gets an empty text instead of a size.
        return files->isDir(source) ? QString() : sizeText(files->size(source), locale);
    case dateColumn:
        return locale.toString(files->lastModified(source), QLocale::ShortFormat);
    default:
        return QIdentityProxyModel::data(index, role);
    }
}

} // namespace selvo
