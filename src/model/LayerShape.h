#pragma once
// Complexity and warmth of one layer, each meant to lie in 0 to 1. The value stores whatever it
// is given; `Mix::setShape` cleans and `Mix::isValid` judges.
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace selvo {

struct LayerShape {
    double complexity = 0.5;
    double warmth = 0.5;

    // Both values safe to play: a non-finite value becomes 0.5, any other is clamped to 0 to 1.
    LayerShape cleaned() const;

    // Exactly the keys "complexity" and "warmth", both required, both numbers; no clamping.
    // nullopt (with a description in `error` when given) for anything else.
    static std::optional<LayerShape> fromJson(const QJsonValue& v, QString* error = nullptr);
    // nullopt when a value is not finite: JSON has no such numbers.
    std::optional<QJsonObject> toJson() const;

    friend bool operator==(const LayerShape&, const LayerShape&) = default;
};

// The cleaning rule of a shape value, also used wherever a unit value comes from a listener.
double cleanedShapeValue(double v);

} // namespace selvo
