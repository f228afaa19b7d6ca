#pragma once
// The studio's retail tab: the venue presets of the built-in catalogue as cards (the one in
// force marked), the day-curve switch and the way back to the listener's own sound. It keeps
// nothing of its own; every action goes to the station controller.
#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace selvo {

class StationController;

class RetailTabModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the station studio")
    Q_PROPERTY(bool canRestore READ canRestore NOTIFY canRestoreChanged)
    Q_PROPERTY(bool daytimeAuto READ daytimeAuto WRITE setDaytimeAuto NOTIFY daytimeAutoChanged)

  public:
    enum Role { presetIdRole = Qt::UserRole + 1, nameRole, detailRole, activeRole, applyTitleRole };

    // "Применить снова" on the card in force, "Применить" on the others.
    static QString applyTitle(bool active);

    explicit RetailTabModel(StationController& station, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A saved own sound is held.
    bool canRestore() const;
    bool daytimeAuto() const;
    void setDaytimeAuto(bool on);

    // "Применить" of the card in `row`.
    Q_INVOKABLE void apply(int row);
    // "Вернуть мой микс".
    Q_INVOKABLE void restore();

  signals:
    void canRestoreChanged();
    void daytimeAutoChanged();

  private:
    void markActive();

    StationController& station_;
};

} // namespace selvo
