#pragma once
// The built-in commercial catalogue, decoded once from the embedded catalogue.json.
#include "station/CommercialData.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace selvo {

class CommercialCatalog {
  public:
    // The decoded catalogue: the first call decodes it (thread-safe), later calls return the
    // same value. A built-in text that fails to decode stops the program: it is a fault of the
    // build, never a state to work around.
    static const CommercialData& data();

    // Decodes a catalogue text: every key required, other keys ignored. Beyond the JSON types
    // it rejects what the station relies on: an unknown venue or mode, no keyframes or
    // keyframes out of order, a missing or empty template list for a venue or for "offer".
    // nullopt, with the reason in `error`.
    static std::optional<CommercialData> decode(const QByteArray& text, QString* error = nullptr);
};

} // namespace selvo
