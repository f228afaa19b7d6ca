#pragma once
// One stored setting with its kind: boolean, integer, real, text or data (bytes; data entries
// hold compact JSON).
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <variant>

namespace selvo {

using SettingValue = std::variant<bool, std::int64_t, double, QString, QByteArray>;

} // namespace selvo
