// The favourites list: keeping the sound as heard, playing a favourite, renaming and removing.
#include "session/Session.h"

#include "model/Numbers.h"
#include "session/ChangeSignals.h"
#include "session/ProgrammesController.h"
#include "session/SettingsStore.h"
#include "session/WallClock.h"

#include <algorithm>
#include <cmath>

namespace selvo {

namespace {

// A stored favourite may carry any number; what reaches the sound lies in 0 to 1.
double unitOrMiddle(std::optional<double> v) {
    return v ? clamp01Or(*v, 0.5) : 0.5;
}

} // namespace

void Session::setFavorites(const QList<Favorite>& favorites) {
    assignPublished(*this, favorites_, favorites, &Session::favoritesChanged);
    persistFavorites();
}

void Session::saveFavorite() {
    Favorite f;
    f.id = QUuid::createUuid();
    f.name = rawValue(scene_) + QStringLiteral(" · ") + wallClock_->shortTime();
    f.mix = effectiveMix();
    f.character = effectiveCharacter();
    f.balance = effectiveBalance();
    QList<Favorite> list = favorites_;
    list.append(f);
    setFavorites(list);
}

void Session::loadFavorite(const Favorite& favorite) {
    if (!favorite.mix.isValid()) return; // never played, never stored
    programmes_->endProgrammes(false);
    setMix(favorite.mix);
    setCharacter(unitOrMiddle(favorite.character));
    setBalance(unitOrMiddle(favorite.balance));
}

void Session::removeFavorite(const QUuid& id) {
    QList<Favorite> list = favorites_;
    list.removeIf([&id](const Favorite& f) { return f.id == id; });
    setFavorites(list);
}

void Session::renameFavorite(const QUuid& id, const QString& name) {
    QList<Favorite> list = favorites_;
    for (Favorite& f : list)
        if (f.id == id) f.name = name;
    setFavorites(list);
}

} // namespace selvo
