/*
 * Turns each fresh list of sensors into the smallest row change it can announce, so that buttons
 * already shown survive a search that only adds or renames. `update` is the one place that alters
 * the rows.
 */
#include "ui/adaptation/HeartDeviceListModel.h"

namespace selvo {

QString HeartDeviceListModel::labelFor(const QString& name) {
    return name.isEmpty() ? QStringLiteral("Датчик пульса") : name;
}

int HeartDeviceListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(devices_.size());
}

QVariant HeartDeviceListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const HeartRateDevice& d = devices_.at(index.row());
    switch (role) {
    case idRole:
        return d.id;
    case labelRole:
    case Qt::DisplayRole:
        return labelFor(d.name);
    default:
        return {};
    }
}

QHash<int, QByteArray> HeartDeviceListModel::roleNames() const {
    return {{idRole, "deviceId"}, {labelRole, "label"}};
}

void HeartDeviceListModel::update(const QList<HeartRateDevice>& devices) {
    if (devices == devices_) return;
    const qsizetype kept = std::min(devices.size(), devices_.size());
    // A shorter list, or another identifier in any kept row, means a reset. From A, B to A, B, C
    // the rows stay; from A, B to B, A they do not.
    bool sameSensors = devices.size() >= devices_.size();
    for (qsizetype i = 0; sameSensors && i < kept; ++i)
        sameSensors = devices.at(i).id == devices_.at(i).id;
    if (!sameSensors) {
        beginResetModel();
        devices_ = devices;
        endResetModel();
        return;
    }
    for (qsizetype i = 0; i < kept; ++i) {
        if (devices.at(i).name == devices_.at(i).name) continue;
        devices_[i].name = devices.at(i).name;
        emit dataChanged(index(int(i)), index(int(i)));
    }
    if (devices.size() > kept) {
        // Both bounds are inclusive row numbers: growing from 2 sensors to 4 announces rows 2 to
        // 3. The append must stand between the begin and end calls.
        beginInsertRows({}, int(kept), int(devices.size() - 1));
        devices_.append(devices.mid(kept));
        endInsertRows();
    }
}

} // namespace selvo
