#pragma once
// The mode home screen: the mode cards grouped by catalogue category, the selected card and
// the intro texts under the orb. Choosing a card lets that mode compose the sound.
#include "model/ModeCatalogue.h"
#include "ui/shell/PropertyNotifier.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace selvo {

class ModesController;

struct ModeCategory {
    QString name;
    std::vector<SoundMode> modes; // in mode order

    friend bool operator==(const ModeCategory&, const ModeCategory&) = default;
};

class HomeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    // [{ name, modes: [{ index, title, detail, icon }] }]
    Q_PROPERTY(QVariantList categories READ categories CONSTANT)
    // The selected card's mode number; -1 while the sound is the listener's own mix.
    Q_PROPERTY(int selectedMode READ selectedMode NOTIFY selectedModeChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY summaryChanged)

  public:
    // Categories in mode order, each named once at its first mode; modes missing from the
    // catalogue are left out.
    static std::vector<ModeCategory> modeCategories(const ModeCatalogData& catalog);
    // The card shown as selected: none while the mode is detached.
    static int selectedCard(bool modeConfigured, SoundMode selected);

    explicit HomeModel(ModesController& modes, QObject* parent = nullptr);

    QVariantList categories() const { return categories_; }
    int selectedMode() const;
    QString title() const;
    QString summary() const;

    // A mode card; numbers outside the eight modes are ignored.
    Q_INVOKABLE void chooseMode(int index);

  signals:
    // Something the properties are computed from moved; each signal below then fires if its
    // value differs.
    void changed();
    void selectedModeChanged();
    void titleChanged();
    void summaryChanged();

  private:
    ModesController& modes_;
    QVariantList categories_;

    // Fires the signal of each property whose value moved; runs on every `changed`.
    void publish();
    PropertyNotifier notifier_{this, &HomeModel::changed, &HomeModel::publish};
};

} // namespace selvo
