#include "ui/shell/PropertyNotifier.h"

#include <algorithm>

namespace selvo {

namespace {

// QObject's own listener query is protected; a pointer to it, formed here, is QObject's member.
struct ListenerQuery : QObject {
    static constexpr auto isConnected = &ListenerQuery::isSignalConnected;
};

} // namespace

bool PropertyNotifier::listened(const QObject* owner, const QMetaMethod& signal) {
    return (owner->*ListenerQuery::isConnected)(signal);
}

std::any& PropertyNotifier::announced(int signalIndex) {
    const auto found =
        std::find_if(announced_.begin(), announced_.end(),
                     [signalIndex](const auto& e) { return e.first == signalIndex; });
    if (found != announced_.end()) return found->second;
    return announced_.emplace_back(signalIndex, std::any{}).second;
}

} // namespace selvo
