#pragma once
// One installed voice of the speech engine, as the station studio lists it.
#include <QList>
#include <QString>

namespace selvo {

struct SpeechVoice {
    QString identifier; // what the settings store to pick this voice again
    QString name;
    QString language; // a language tag, e.g. "ru" or "en-GB"

    friend bool operator==(const SpeechVoice&, const SpeechVoice&) = default;
};

// Sorted by language, then by name, both ascending in plain character order (canonically
// equivalent texts are equal); voices that compare equal keep their order.
QList<SpeechVoice> sortedVoices(QList<SpeechVoice> voices);

} // namespace selvo
