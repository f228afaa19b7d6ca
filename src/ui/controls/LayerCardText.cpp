/*
 * Builds the Russian text of a layer card from a layer, its level and its shape, without holding
 * any state. Titles and descriptions come from one table looked up by layer index, and the screen
 * reader names build on those titles. Axis values become words through one shared pair of
 * thresholds and whole numbers through percent.
 */
#include "ui/controls/LayerCardText.h"

#include "model/Numbers.h"

#include <cmath>

namespace selvo {

namespace {

struct LayerText {
    const char* title;
    const char* description;
};

// In layer order.
constexpr std::array<LayerText, 8> layerTexts{{
    {"Глубокий шум", "Ровный фон или медленные изменения. Тембр — от шуршащего к глубокому."},
    {"Дождь", "Ровные капли или разнообразный рисунок. Тембр — от звонкого к приглушённому."},
    {"Океан", "Регулярные или переменные волны. Тембр — от светлого к тёмному."},
    {"Гармония", "Простые или расширенные созвучия. Тембр — от яркого к мягкому."},
    {"Мелодия", "Простой мотив или ответы и украшения. Тембр — от звонкого к мягкому."},
    {"Бас", "Опорные ноты или проходы и синкопы. Тембр — от открытого к мягкому."},
    {"Перкуссия", "Опорный бит или синкопы и филлы. Тембр — от звонких к мягким атакам."},
    {"Пульсация", "Ровный удар или составной рисунок. Основной темп сохраняется."},
}};

const LayerText& textOf(SoundLayer layer) {
    // The index is used unchecked, so the table needs one row for each layer, in the order
    // layerIndex numbers them; a swapped row would put another layer's words on a card.
    return layerTexts[static_cast<std::size_t>(layerIndex(layer))];
}

// The middle word comes last in the parameters. Both limits belong to it: exactly 0.33 or 0.67 is
// neither low nor high.
QString axisWord(double value, const char* low, const char* high, const char* middle) {
    if (value < 0.33) return QString::fromUtf8(low);
    if (value > 0.67) return QString::fromUtf8(high);
    return QString::fromUtf8(middle);
}

} // namespace

const std::array<ShapeCorner, 4>& LayerCardText::corners() {
    // Static storage lets the returned reference outlive the call.
    static constexpr std::array<ShapeCorner, 4> table{{
        {"Просто и тепло", 0.0, 1.0},
        {"Сложно и тепло", 1.0, 1.0},
        {"Просто и холодно", 0.0, 0.0},
        {"Сложно и холодно", 1.0, 0.0},
    }};
    return table;
}

QString LayerCardText::title(SoundLayer layer) {
    return QString::fromUtf8(textOf(layer).title);
}

QString LayerCardText::description(SoundLayer layer) {
    return QString::fromUtf8(textOf(layer).description);
}

QString LayerCardText::complexityWord(double value) {
    return axisWord(value, "Просто", "Сложно", "С вариациями");
}

QString LayerCardText::warmthWord(double value) {
    return axisWord(value, "Холодно", "Тепло", "Нейтрально");
}

int LayerCardText::percent(double value) {
    if (!std::isfinite(value)) return 50;
    // Capping at 1 before multiplying keeps a huge finite value from overflowing to infinity. The
    // fraction is dropped, not rounded: 0.256 becomes 25.6 and then 25.
    return int(saturatingTrunc(std::fmin(value, 1.0) * 100.0, 0, 100, 50));
}

QString LayerCardText::summary(bool locked, double level, LayerShape shape) {
    // The lock is tested first, so a locked layer at level 0 still says it follows the ritual.
    if (locked) return QStringLiteral("По ритуалу");
    if (level <= 0) return QStringLiteral("Слой выключен");
    return complexityWord(shape.complexity) + QStringLiteral(" · ") + warmthWord(shape.warmth);
}

QString LayerCardText::headerName(SoundLayer layer) {
    return title(layer) + QStringLiteral(". Настройки слоя");
}

QString LayerCardText::headerValue(bool expanded) {
    return expanded ? QStringLiteral("Развернуто") : QStringLiteral("Свернуто");
}

QString LayerCardText::volumeName(SoundLayer layer) {
    return title(layer) + QStringLiteral(": громкость");
}

QString LayerCardText::axisName(SoundLayer layer, const QString& axisTitle) {
    return title(layer) + QStringLiteral(": ") + axisTitle.toLower();
}

QString LayerCardText::axisValue(const QString& word, double value) {
    return QStringLiteral("%1, %2 процентов").arg(word).arg(percent(value));
}

QString LayerCardText::axisHint(const QString& left, const QString& right) {
    return left + QStringLiteral(" слева, ") + right.toLower() + QStringLiteral(" справа");
}

QString LayerCardText::cornerName(SoundLayer layer, int corner) {
    // An index outside 0 to 3 falls back to the bare title. Otherwise corner 1 of the layer titled
    // "Дождь" gives "Дождь: сложно и тепло".
    if (corner < 0 || corner >= int(corners().size())) return title(layer);
    return title(layer) + QStringLiteral(": ") +
           QString::fromUtf8(corners()[std::size_t(corner)].text).toLower();
}

QString LayerCardText::enableName(SoundLayer layer) {
    return QStringLiteral("Включить слой: ") + title(layer);
}

QString LayerCardText::resetName(SoundLayer layer) {
    return title(layer) + QStringLiteral(": вернуть сложность и тембр выбранной темы");
}

} // namespace selvo
