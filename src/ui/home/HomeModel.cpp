/*
 * Turns the mode catalogue into grouped card data once, in the constructor, then follows the modes
 * controller for the selected card and the intro texts. A press on a card goes through chooseMode
 * to the controller and leaves no state here. The new selection becomes visible when modeChanged
 * comes back, is relayed as changed and makes publish compare the properties.
 */
#include "ui/home/HomeModel.h"

#include "session/ModesController.h"

#include <QVariantMap>
#include <algorithm>

namespace selvo {

std::vector<ModeCategory> HomeModel::modeCategories(const ModeCatalogData& catalog) {
    std::vector<ModeCategory> out;
    for (const SoundMode mode : allSoundModes) {
        const ModeData* data = catalog.find(mode);
        if (data == nullptr) continue;
        // The linear search keeps categories in the order of their first mode. Modes of categories
        // A, B, A give two entries: A with the first and third mode, then B with the second.
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const ModeCategory& c) { return c.name == data->category; });
        if (it == out.end())
            out.push_back({data->category, {mode}});
        else
            it->modes.push_back(mode);
    }
    return out;
}

int HomeModel::selectedCard(bool modeConfigured, SoundMode selected) {
    return modeConfigured ? modeIndex(selected) : -1;
}

HomeModel::HomeModel(ModesController& modes, QObject* parent) : QObject(parent), modes_(modes) {
    const ModeCatalogData& catalog = ModeCatalog::data();
    for (const ModeCategory& category : modeCategories(catalog)) {
        QVariantList modes;
        for (const SoundMode mode : category.modes) {
            // Needs no null check: modeCategories kept only modes that this same catalogue could
            // find.
            const ModeData* data = catalog.find(mode);
            modes.append(QVariantMap{{QStringLiteral("index"), modeIndex(mode)},
                                     {QStringLiteral("title"), data->title},
                                     {QStringLiteral("detail"), data->detail},
                                     {QStringLiteral("icon"), data->icon}});
        }
        categories_.append(
            QVariantMap{{QStringLiteral("name"), category.name}, {QStringLiteral("modes"), modes}});
    }
    // Title, summary and card follow the mode alone; the mode's clock has a signal of its own.
    connect(&modes_, &ModesController::modeChanged, this, &HomeModel::changed);
}

int HomeModel::selectedMode() const {
    return selectedCard(modes_.modeConfigured(), modes_.selectedMode());
}

QString HomeModel::title() const {
    return modes_.modeTitle();
}

QString HomeModel::summary() const {
    return modes_.modeSummary();
}

void HomeModel::chooseMode(int index) {
    // The range is checked while the index is still signed, since -1 cast to std::size_t would
    // become a huge index.
    if (index < 0 || index >= static_cast<int>(allSoundModes.size())) return;
    modes_.setMode(allSoundModes[static_cast<std::size_t>(index)]);
}

void HomeModel::publish() {
    notifier_.update(this, &HomeModel::selectedModeChanged, &HomeModel::selectedMode);
    notifier_.update(this, &HomeModel::titleChanged, &HomeModel::title);
    notifier_.update(this, &HomeModel::summaryChanged, &HomeModel::summary);
}

} // namespace selvo
