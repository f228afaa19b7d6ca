/*
 * Defines only construction and destruction; subclasses supply the store's behaviour.
 */
#include "sleep/SleepStore.h"

namespace selvo {

SleepStore::SleepStore(QObject* parent) : QObject(parent) {}

SleepStore::~SleepStore() = default;

} // namespace selvo
