/*
 * Names the palettes and does the integer arithmetic that ties a seed to one of them. band() turns
 * a seed into a column of names(), and seed() uses band() with the band limits to move a seed
 * elsewhere. The seed range does not divide evenly by ten, so bands differ in length by one seed,
 * which the rounding and the final cap account for.
 */
#include "model/MusicPalette.h"

#include <algorithm>

namespace selvo {

// Pins the rounding at compile time. 3 * 1048576 / 10 is 314572.8, so band 3 starts at 314573, the
// first seed for which band() gives 3. A changed seed or band count stops the build here, since
// seeds would then fall under other palettes.
static_assert(MusicPalette::bandStart(3) == 314573 && MusicPalette::bandStart(9) == 943719);
static_assert(MusicPalette::bandEnd(0) == 104857 && MusicPalette::bandEnd(9) == 1048575);

// Rows follow the raw values of MusicTheme, starting with keys. The table is built on the first
// call and shared by reference afterwards.
const std::array<std::array<QString, MusicPalette::bandCount>, 7>& MusicPalette::names() {
    static const std::array<std::array<QString, bandCount>, 7> table{{
        {QStringLiteral("Тихий рояль"), QStringLiteral("Бархатные молоточки"),
         QStringLiteral("Электрический свет"), QStringLiteral("Камерный звон"),
         QStringLiteral("Деревянные клавиши"), QStringLiteral("Щипковые клавиши"),
         QStringLiteral("Мягкий орган"), QStringLiteral("Клавиши в облаке"),
         QStringLiteral("Близкий рояль"), QStringLiteral("Стеклянные струны")},
        {QStringLiteral("Тёплое пиано"), QStringLiteral("Тёмные электроклавиши"),
         QStringLiteral("Рояль на ленте"), QStringLiteral("Деревянный грув"),
         QStringLiteral("Тихая гитара"), QStringLiteral("Сухие клавиши"),
         QStringLiteral("Светлый джаз"), QStringLiteral("Облачные аккорды"),
         QStringLiteral("Камерный бит"), QStringLiteral("Сумеречные клавиши")},
        {QStringLiteral("Орбитальный фон"), QStringLiteral("Шёлковые слои"),
         QStringLiteral("Глубокая дымка"), QStringLiteral("Дыхание света"),
         QStringLiteral("Плывущие обертоны"), QStringLiteral("Низкое облако"),
         QStringLiteral("Звёздная пыль"), QStringLiteral("Тёплая сфера"),
         QStringLiteral("Холодный горизонт"), QStringLiteral("Воздушная дуга")},
        {QStringLiteral("Мягкие щипки"), QStringLiteral("Короткие струны"),
         QStringLiteral("Электрический узор"), QStringLiteral("Пружинный грув"),
         QStringLiteral("Сухой перезвон"), QStringLiteral("Пиано по кругу"),
         QStringLiteral("Медные клавиши"), QStringLiteral("Деревянный мотор"),
         QStringLiteral("Тонкие щипки"), QStringLiteral("Пульсирующий шёлк")},
        {QStringLiteral("Ночной покров"), QStringLiteral("Низкий бархат"),
         QStringLiteral("Туманная глубина"), QStringLiteral("Сонные клавиши"),
         QStringLiteral("Тёплая темнота"), QStringLiteral("Дальняя сфера"),
         QStringLiteral("Мягкое послезвучие"), QStringLiteral("Глубокий шёлк"),
         QStringLiteral("Тихое облако"), QStringLiteral("Ночной воздух")},
        {QStringLiteral("Длинная струна"), QStringLiteral("Мягкий нейлон"),
         QStringLiteral("Деревянные капли"), QStringLiteral("Песочные клавиши"),
         QStringLiteral("Близкие струны"), QStringLiteral("Короткий перебор"),
         QStringLiteral("Рояль в дюнах"), QStringLiteral("Звонкая струна"),
         QStringLiteral("Тёмное дерево"), QStringLiteral("Песчаный воздух")},
        {QStringLiteral("Воздушные клавиши"), QStringLiteral("Жемчужный свет"),
         QStringLiteral("Облачный рассвет"), QStringLiteral("Ранний рояль"),
         QStringLiteral("Тонкий воздух"), QStringLiteral("Светлый покров"),
         QStringLiteral("Плывущий шёлк"), QStringLiteral("Тихие искры"),
         QStringLiteral("Тёплое утро"), QStringLiteral("Дальний свет")},
    }};
    return table;
}

int MusicPalette::band(std::int64_t seed) {
    // Clamping before the multiplication keeps the product small and the result within 0 to 9. For
    // seed 500000 the next line computes 5000000 / 1048576, which truncates to band 4.
    const std::int64_t s = std::clamp<std::int64_t>(seed, 0, Mix::seedCount - 1);
    return static_cast<int>(s * bandCount / Mix::seedCount);
}

std::int64_t MusicPalette::seed(std::int64_t seed, std::int64_t select) {
    const int n = static_cast<int>(std::clamp<std::int64_t>(select, 0, bandCount - 1));
    // Only the lower end is clamped here. A seed above the range keeps its large offset, and the
    // cap on the return line then brings it to the last seed of the target band.
    const std::int64_t s = std::max<std::int64_t>(seed, 0);
    const int k = band(s);
    // k is the last band for any seed beyond the range, so start(n) - start(k) <= 0 there and
    // the sum cannot overflow.
    const std::int64_t candidate = s - bandStart(k) + bandStart(n);
    // Needed because band 0 holds 104858 seeds and band 2 only 104857. Moving seed 104857 to band
    // 2 gives 209716 + 104857 = 314573, already the start of band 3, so 314572 is returned. Moving
    // that back gives 104856, so a round trip can lose one.
    return std::min(candidate, bandEnd(n));
}

} // namespace selvo
