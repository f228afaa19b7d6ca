/*
 * Presents the preset catalogue as a flat list and turns the listener's choices into calls on the
 * station controller. Rows come straight from the catalogue, and the active mark is worked out at
 * each read from the controller's current profile id. The controller's signals, connected in the
 * constructor, are what make the views read again; the actions themselves announce nothing.
 */
#include "ui/station/RetailTabModel.h"

#include "session/StationController.h"
#include "station/CommercialCatalog.h"
#include "ui/station/StationSettingsField.h"

namespace selvo {

namespace {

const std::vector<RetailPreset>& presets() {
    return CommercialCatalog::data().presets;
}

} // namespace

QString RetailTabModel::applyTitle(bool active) {
    return active ? QStringLiteral("Применить снова") : QStringLiteral("Применить");
}

RetailTabModel::RetailTabModel(StationController& station, QObject* parent)
    : QAbstractListModel(parent), station_(station) {
    connect(&station_, &StationController::retailProfileIDChanged, this,
            &RetailTabModel::markActive);
    connect(&station_, &StationController::retailSnapshotChanged, this,
            &RetailTabModel::canRestoreChanged);
    connect(&station_, &StationController::stationSettingsChanged, this,
            &RetailTabModel::daytimeAutoChanged);
}

int RetailTabModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(presets().size());
}

// checkIndex turns away a row out of range, an index of another model and a child index, so the
// subscript below stays within the presets.
QVariant RetailTabModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const RetailPreset& preset = presets()[std::size_t(index.row())];
    const bool active = preset.id == station_.retailProfileID();
    switch (role) {
    case presetIdRole:
        return preset.id;
    case Qt::DisplayRole:
    case nameRole:
        return preset.name;
    case detailRole:
        return preset.detail;
    case activeRole:
        return active;
    case applyTitleRole:
        return applyTitle(active);
    default:
        return {};
    }
}

QHash<int, QByteArray> RetailTabModel::roleNames() const {
    return {{presetIdRole, "presetId"},
            {nameRole, "name"},
            {detailRole, "detail"},
            {activeRole, "active"},
            {applyTitleRole, "applyTitle"}};
}

bool RetailTabModel::canRestore() const {
    return station_.retailSnapshot().has_value();
}

bool RetailTabModel::daytimeAuto() const {
    return station_.stationSettings().daytimeAuto;
}

// No signal is sent from here: the switch follows stationSettingsChanged once the controller has
// the new record.
void RetailTabModel::setDaytimeAuto(bool on) {
    writeStationField(station_, [on](StationSettings& s) { s.daytimeAuto = on; });
}

void RetailTabModel::apply(int row) {
    if (row < 0 || row >= rowCount()) return;
    station_.applyRetailPreset(presets()[std::size_t(row)]);
}

void RetailTabModel::restore() {
    station_.restoreRetailMix();
}

// The mark leaves one card and lands on another, and the earlier profile id is not known here, so
// the whole range is announced, limited to the two roles that depend on it. An empty list has no
// valid first index, hence the check.
void RetailTabModel::markActive() {
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {activeRole, applyTitleRole});
}

} // namespace selvo
