/*
 * Keeps a theme key together with the appearance resolved from it. setKey replaces both and emits
 * changed, which runs publish; that compares each property with its earlier value and fires only
 * the signals whose values moved. A binding to a colour shared by the old and new themes is
 * therefore left alone.
 */
#include "ui/shell/AppearanceModel.h"

#include "ui/controls/AppearanceColor.h"

namespace selvo {

MusicAppearance appearanceForKey(int key) {
    return appearance(musicThemeFromRawValue(key).value_or(MusicTheme::keys));
}

AppearanceModel::AppearanceModel(QObject* parent)
    : QObject(parent), appearance_(appearanceForKey(0)) {}

void AppearanceModel::setKey(int key) {
    if (key == key_) return;
    // The key is kept as given even when it names no theme: going from 0 to 9 fires keyChanged
    // alone, as the colours stay those of theme 0. Both fields must be set before changed is
    // emitted, because publish reads them through the getters.
    key_ = key;
    appearance_ = appearanceForKey(key);
    emit changed();
}

QColor AppearanceModel::background() const {
    return appearanceColor(appearance_.background);
}
QColor AppearanceModel::panel() const {
    return appearanceColor(appearance_.panel);
}
QColor AppearanceModel::accent() const {
    return appearanceColor(appearance_.accent);
}
QColor AppearanceModel::secondary() const {
    return appearanceColor(appearance_.secondary);
}
QColor AppearanceModel::muted() const {
    return appearanceColor(appearance_.muted);
}
QColor AppearanceModel::text() const {
    return appearanceColor(appearance_.text);
}

void AppearanceModel::publish() {
    // Each property needs its own line here; without one its signal would not fire.
    notifier_.update(this, &AppearanceModel::keyChanged, &AppearanceModel::key);
    notifier_.update(this, &AppearanceModel::atmosphereChanged, &AppearanceModel::atmosphere);
    notifier_.update(this, &AppearanceModel::backgroundChanged, &AppearanceModel::background);
    notifier_.update(this, &AppearanceModel::panelChanged, &AppearanceModel::panel);
    notifier_.update(this, &AppearanceModel::accentChanged, &AppearanceModel::accent);
    notifier_.update(this, &AppearanceModel::secondaryChanged, &AppearanceModel::secondary);
    notifier_.update(this, &AppearanceModel::mutedChanged, &AppearanceModel::muted);
    notifier_.update(this, &AppearanceModel::textChanged, &AppearanceModel::text);
}

} // namespace selvo
