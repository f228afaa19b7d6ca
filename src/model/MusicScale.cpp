/*
 * Supplies the Russian texts for scales and keys and the checked way from a number to a scale.
 * Titles and descriptions share one table indexed by the scale's raw value, so table and enum must
 * keep the same order. A number from outside goes through musicScaleFromRawValue() first, because
 * title() and detail() index without a check.
 */
#include "model/MusicScale.h"

namespace selvo {

namespace {

struct ScaleText {
    QString title;
    QString detail;
};

const std::array<ScaleText, 10>& texts() {
    // Row i belongs to the scale with raw value i. A forgotten row would still compile and leave
    // empty texts at the end of the table.
    static const std::array<ScaleText, 10> table{{
        {QStringLiteral("По музыкальной теме"),
         QStringLiteral("Лад выбирает музыкальная тема. Аккорды, мелодия и бас играют вместе.")},
        {QStringLiteral("Мажорная пентатоника"),
         QStringLiteral("Пять открытых светлых ступеней. Простые мотивы без полутонов.")},
        {QStringLiteral("Минорная пентатоника"),
         QStringLiteral("Пять минорных ступеней. Спокойная основа для лоу-фая и импровизации.")},
        {QStringLiteral("Блюзовая"),
         QStringLiteral("Минорная пентатоника с проходящей блюзовой ступенью. Она разрешается в "
                        "устойчивую ноту.")},
        {QStringLiteral("Дорийский · джаз"),
         QStringLiteral("Минор с большой шестой ступенью. Джазовые созвучия и мягкие переходы.")},
        {QStringLiteral("Лидийский"),
         QStringLiteral("Мажор с повышенной четвёртой ступенью. Светлый, парящий характер.")},
        {QStringLiteral("Целотоновый"),
         QStringLiteral("Шесть ступеней через целый тон. Невесомые увеличенные созвучия.")},
        {QStringLiteral("Гармонический минор"),
         QStringLiteral("Минор с большой седьмой ступенью. Выразительное тяготение к основному "
                        "тону.")},
        {QStringLiteral("Хирадзёси"),
         QStringLiteral("Японский пятиступенный лад с крупными промежутками и пространством между "
                        "нотами.")},
        {QStringLiteral("Фригийский доминантный"),
         QStringLiteral("Малая вторая и большая третья ступень. Пряное, напряжённое звучание.")},
    }};
    return table;
}

} // namespace

std::optional<MusicScale> musicScaleFromRawValue(long long raw) {
    // Both ends are tested on the wide type before the cast, so a number such as 4294967296 is
    // rejected instead of being narrowed to 0.
    if (raw < 0 || raw >= static_cast<long long>(allMusicScales.size())) return std::nullopt;
    return static_cast<MusicScale>(raw);
}

QString title(MusicScale scale) {
    return texts()[static_cast<std::size_t>(rawValue(scale))].title;
}

QString detail(MusicScale scale) {
    return texts()[static_cast<std::size_t>(rawValue(scale))].detail;
}

// Entry i lies i semitones above C, so 3 is E flat and 10 is B flat. The tonic -1, which
// PortableMix::valid() accepts, has no entry here and must be handled before indexing.
const std::array<QString, 12>& tonicNames() {
    static const std::array<QString, 12> names{
        QStringLiteral("До · C"),   QStringLiteral("До♯ · C♯"), QStringLiteral("Ре · D"),
        QStringLiteral("Ми♭ · E♭"), QStringLiteral("Ми · E"),   QStringLiteral("Фа · F"),
        QStringLiteral("Фа♯ · F♯"), QStringLiteral("Соль · G"), QStringLiteral("Ля♭ · A♭"),
        QStringLiteral("Ля · A"),   QStringLiteral("Си♭ · B♭"), QStringLiteral("Си · B")};
    return names;
}

} // namespace selvo
