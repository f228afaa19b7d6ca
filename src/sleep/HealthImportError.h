#pragma once
// The three ways an import of a health export fails, each with its Russian text.
#include <QString>

namespace selvo {

enum class HealthImportError {
    invalidXML,     // not well-formed, unreadable, or not a local file
    noSleep,        // well-formed, but no sleep record was accepted
    tooManyRecords, // more accepted sleep records than one import takes
};

QString description(HealthImportError error);

} // namespace selvo
