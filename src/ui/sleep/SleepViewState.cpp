/*
 * Each setter drops an equal value, and otherwise stores first and emits after. A slot therefore
 * reads the new value from the getter, and a view that writes back what it was just told starts no
 * further round of signals.
 */
#include "ui/sleep/SleepViewState.h"

namespace selvo {

SleepViewState::SleepViewState(SleepTime selected, QDate month, QObject* parent)
    : QObject(parent), selected_(selected), month_(month) {}

void SleepViewState::setSelected(SleepTime t) {
    if (t == selected_) return;
    selected_ = t;
    emit selectedChanged();
}

void SleepViewState::setMonth(QDate firstDay) {
    if (firstDay == month_) return;
    month_ = firstDay;
    emit monthChanged();
}

void SleepViewState::setSource(const QString& source) {
    if (source == source_) return;
    source_ = source;
    emit sourceChanged();
}

void SleepViewState::setImportOpen(bool open) {
    if (open == importOpen_) return;
    importOpen_ = open;
    emit importOpenChanged();
}

void SleepViewState::setManualOpen(bool open) {
    if (open == manualOpen_) return;
    manualOpen_ = open;
    emit manualOpenChanged();
}

} // namespace selvo
