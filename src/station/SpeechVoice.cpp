/*
 * Orders voices by text keys computed once for each voice, so that comparisons during the sort
 * needn't derive them again.
 */
#include "station/SpeechVoice.h"

#include "model/Text.h"

#include <algorithm>
#include <vector>

namespace selvo {

QList<SpeechVoice> sortedVoices(QList<SpeechVoice> voices) {
    struct Keyed {
        std::u32string language;
        std::u32string name;
        SpeechVoice voice;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(std::size_t(voices.size()));
    // Braced initializers run left to right, so both keys are taken from the voice before it is
    // moved away.
    for (SpeechVoice& v : voices)
        keyed.push_back({plainTextKey(v.language), plainTextKey(v.name), std::move(v)});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.language != b.language ? a.language < b.language : a.name < b.name;
    });
    QList<SpeechVoice> sorted;
    sorted.reserve(qsizetype(keyed.size()));
    for (Keyed& k : keyed)
        sorted.append(std::move(k.voice));
    return sorted;
}

} // namespace selvo
