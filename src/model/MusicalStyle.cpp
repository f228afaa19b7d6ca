/*
 * Holds the list of styles the listener can pick from, built on first use, and looks entries up in
 * it.
 */
#include "model/MusicalStyle.h"

namespace selvo {

const std::vector<MusicalStyle>& MusicalStyle::all() {
    static const std::vector<MusicalStyle> styles{
        {0, QStringLiteral("Авто"), QStringLiteral("Характер выбранного режима")},
        {1, QStringLiteral("Джаз"), QStringLiteral("Свинг, вопрос и ответ, цветные созвучия")},
        {2, QStringLiteral("Лоу-фай"), QStringLiteral("Свободный грув и короткие фразы")},
        {3, QStringLiteral("Амбиент"), QStringLiteral("Редкие жесты и длинные линии")},
        {4, QStringLiteral("Пентатоника"), QStringLiteral("Пять опор и певучий контур")},
    };
    return styles;
}

std::optional<MusicalStyle> MusicalStyle::withId(int id) {
    // Compares ids instead of indexing, so -1 or 5 simply finds nothing. The caller gets a copy of
    // the entry.
    for (const MusicalStyle& style : all())
        if (style.id == id) return style;
    return std::nullopt;
}

} // namespace selvo
