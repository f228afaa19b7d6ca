#pragma once
// What a layer card says: the layer's title and description, the words of the two character
// axes, the percentage it shows for a level or an axis value, the summary line under the title,
// the four corner presets and the names the screen reader hears.
#include "model/LayerShape.h"
#include "model/SoundLayer.h"

#include <QString>
#include <array>

namespace selvo {

// A corner button of the card: its text and the shape it writes.
struct ShapeCorner {
    const char* text;
    double complexity;
    double warmth;
};

struct LayerCardText {
    // Row by row, as the pad lies: warm on top, simple on the left.
    static const std::array<ShapeCorner, 4>& corners();

    static QString title(SoundLayer layer);
    static QString description(SoundLayer layer);

    // "Просто" below 0.33, "Сложно" above 0.67, else (NaN included) "С вариациями".
    static QString complexityWord(double value);
    // "Холодно" below 0.33, "Тепло" above 0.67, else (NaN included) "Нейтрально".
    static QString warmthWord(double value);
    // Whole percent, truncated: not finite gives 50, below 0 gives 0, above 1 gives 100.
    static int percent(double value);
    // "По ритуалу" while locked; "Слой выключен" at a level of 0 or less (NaN is not); else
    // "<complexity word> · <warmth word>".
    static QString summary(bool locked, double level, LayerShape shape);

    // Screen reader texts.
    static QString headerName(SoundLayer layer);
    static QString headerValue(bool expanded);
    static QString volumeName(SoundLayer layer);
    // The axis title ("Сложность", "Тембр") lower-cased after the layer's title.
    static QString axisName(SoundLayer layer, const QString& axisTitle);
    // "<word>, <n> процентов".
    static QString axisValue(const QString& word, double value);
    // Only the right end label is lower-cased.
    static QString axisHint(const QString& left, const QString& right);
    static QString cornerName(SoundLayer layer, int corner);
    static QString enableName(SoundLayer layer);
    static QString resetName(SoundLayer layer);
};

} // namespace selvo
