#pragma once
// The sensors found by the last search, in the order they were found, for the adaptation tab's
// device buttons: each row's identifier and the label its button shows.
#include "adaptation/HeartRate.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace selvo {

class HeartDeviceListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the adaptation tab's model")

  public:
    enum Role { idRole = Qt::UserRole + 1, labelRole };

    // A sensor that does not give its name is listed as "Датчик пульса".
    static QString labelFor(const QString& name);

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // New sensors at the end are inserted, a renamed one changes in place; any other change
    // resets the list.
    void update(const QList<HeartRateDevice>& devices);
    const QList<HeartRateDevice>& devices() const { return devices_; }

  private:
    QList<HeartRateDevice> devices_;
};

} // namespace selvo
