// The address of the community web page: a setting, offered only when it is a usable web page.
#include "session/Session.h"

namespace selvo {

QUrl Session::validCommunityURL(const QString& text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme(); // QUrl keeps schemes in lower case
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    if (!url.isValid() || !web || url.host().isEmpty() ||
        url.fragment(QUrl::FullyEncoded) != QLatin1String("community"))
        return {};
    return url;
}

} // namespace selvo
