#pragma once
// The widget file dialog's listing with the sizes and dates written as the application writes
// them (the list model itself follows the system's locale, which may not be Russian): sizes in
// bytes, kilobytes and so on, dates in the short form of the default locale.
#include <QIdentityProxyModel>

namespace selvo {

class FileListingProxy final : public QIdentityProxyModel {
  public:
    // The listing's columns.
    enum Column { nameColumn = 0, sizeColumn = 1, typeColumn = 2, dateColumn = 3 };

    // "0 Б", "4,9 кБ", … in `locale`'s numbers.
    static QString sizeText(qint64 bytes, const QLocale& locale);

    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override;
};

} // namespace selvo
