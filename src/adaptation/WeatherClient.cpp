/*
 * Runs a fetch as a chain of two GET requests: fetch asks for the city, placesArrived takes the
 * first match and asks for its forecast, and forecastArrived stores the result. Both requests pass
 * through request, take and finish and share one set of fields for the reply, its body and its
 * deadline. loading_ stays true from the start until a final status is set, which keeps a second
 * fetch from overwriting those fields. A successful forecast can also start the refresh timer,
 * which calls fetch again.
 */
#include "adaptation/WeatherClient.h"

#include "adaptation/WeatherRules.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <algorithm>
#include <limits>
#include <utility>

namespace selvo {

namespace {

const QString choose = QStringLiteral("Город не выбран");
const QString loadingText = QStringLiteral("Загружаем погоду…");
const QString notFound = QStringLiteral("Город не найден");
const QString offline = QStringLiteral("Погода недоступна · звук работает офлайн");

// The base address without trailing slashes, or empty when it is not an http or https address
// of a host: a setting must never make the client read a file or another kind of resource.
QString baseText(const QString& base) {
    QString text = base.trimmed();
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty() || url.hasQuery() || url.hasFragment())
        return {};
    return text;
}

// An unusable base gives an empty QUrl, which request turns into a failed fetch without touching
// the network.
QUrl address(const QString& base, const QString& pathAndQuery) {
    const QString root = baseText(base);
    if (root.isEmpty()) return {};
    return QUrl(root + pathAndQuery, QUrl::StrictMode);
}

} // namespace

WeatherClient::WeatherClient(WeatherEndpoints endpoints, QString storedCity,
                             std::function<void(const QString&)> storeCity, ServiceTimers timers,
                             QObject* parent)
    : Weather(parent), endpoints_(std::move(endpoints)), storeCity_(std::move(storeCity)),
      timers_(std::move(timers)), city_(std::move(storedCity)), status_(choose) {}

WeatherClient::~WeatherClient() {
    deadline_.reset();
    refresh_.reset();
    // The manager goes before QObject's own teardown would cut these connections.
    if (reply_) {
        // Disconnect before abort: abort emits finished at once, which would run finish on an
        // object being destroyed.
        reply_->disconnect(this);
        reply_->abort();
    }
}

void WeatherClient::setCity(const QString& city) {
    if (city == city_) return;
    city_ = city;
    emit stateChanged();
}

std::optional<int> WeatherClient::code() const {
    if (!code_) return std::nullopt;
    // Clamped because a plain cast could change the sign: with a 32-bit int, 3000000000 reads as
    // 2147483647. rainy works on the full value.
    return int(std::clamp<std::int64_t>(*code_, std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max()));
}

bool WeatherClient::rainy() const {
    return weather::rainy(updated_, code_, timers_.now());
}

void WeatherClient::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Cancels only the pending refresh; a request under way still completes. Switching on starts
    // no timer here, the next successful forecast does.
    if (!enabled) refresh_.reset();
}

void WeatherClient::fetch() {
    const QString query = city_.trimmed();
    if (query.isEmpty() || loading_) return;
    // Kept apart from city_, which may change during the fetch, so storeCity_ receives the city
    // that was really asked for.
    query_ = query;
    setStatus(loadingText, true);
    const QString search = QStringLiteral("/v1/search?name=") +
                           QString::fromLatin1(QUrl::toPercentEncoding(query)) +
                           QStringLiteral("&count=1&language=ru");
    request(address(endpoints_.geocoding, search), &WeatherClient::placesArrived);
}

void WeatherClient::request(const QUrl& url, Step next) {
    if (!url.isValid()) {
        fail();
        return;
    }
    QNetworkRequest req(url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::NoLessSafeRedirectPolicy);
    // Qt would follow fifty; a service that moved answers within a few hops, and a loop ends
    // here as an unreachable service.
    req.setMaximumRedirectsAllowed(maxRedirects);
    body_.clear();
    oversized_ = false;
    QNetworkReply* reply = network_.get(req);
    // Qt buffers no more than this before we take it, so the cap holds for what it decodes.
    reply->setReadBufferSize(64 * 1024);
    reply_ = reply;
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { take(reply); });
    connect(reply, &QNetworkReply::finished, this, [this, reply, next] { finish(reply, next); });
    // The comparison keeps a late deadline away from a reply that finish has already handed to
    // deleteLater.
    deadline_ = timers_.after(requestTimeoutSeconds, [this, reply] {
        if (reply_ == reply) reply->abort();
    });
}

void WeatherClient::take(QNetworkReply* reply) {
    // finish calls this again after an abort, when the reply is closed and can no longer be read.
    if (oversized_ || !reply->isOpen()) return;
    // Asks for one byte past the cap, so a body of exactly 1048576 bytes passes and byte 1048577
    // marks it oversized.
    body_ += reply->read(maxReplyBytes + 1 - body_.size());
    if (body_.size() > maxReplyBytes) {
        oversized_ = true;
        reply->abort(); // finishes the reply at once
    }
}

void WeatherClient::finish(QNetworkReply* reply, Step next) {
    take(reply);
    reply->disconnect(this);
    // Deferred, because this runs inside a signal of the reply itself.
    reply->deleteLater();
    // The slot and its deadline are cleared before the next step, since placesArrived fills them
    // again with the second request.
    reply_ = nullptr;
    deadline_.reset();
    const bool ok = !oversized_ && reply->error() == QNetworkReply::NoError &&
                    reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    const QByteArray body = std::exchange(body_, {});
    if (!ok) {
        fail();
        return;
    }
    (this->*next)(body);
}

void WeatherClient::placesArrived(const QByteArray& body) {
    const auto places = readWeatherPlaces(body);
    if (!places) {
        fail();
        return;
    }
    if (places->empty()) {
        setStatus(notFound, false);
        return;
    }
    place_ = places->front();
    const QString forecast =
        QStringLiteral("/v1/forecast?latitude=") + weather::coordinateText(place_.latitude) +
        QStringLiteral("&longitude=") + weather::coordinateText(place_.longitude) +
        QStringLiteral("&current=temperature_2m,weather_code");
    request(address(endpoints_.forecast, forecast), &WeatherClient::forecastArrived);
}

void WeatherClient::forecastArrived(const QByteArray& body) {
    const auto forecast = readWeatherForecast(body);
    if (!forecast) {
        fail();
        return;
    }
    temperature_ = forecast->temperature;
    code_ = forecast->code;
    updated_ = timers_.now();
    if (storeCity_) storeCity_(query_);
    if (onChange_) onChange_();
    // Tested after onChange_, so a callback that switches following off prevents the timer. During
    // a refresh the handle is already set by refreshTick and is left alone.
    if (enabled_ && !refresh_) refresh_ = timers_.after(refreshSeconds, [this] { refreshTick(); });
    // Comes last: until loading_ clears here, a fetch called from onChange_ returns without
    // effect.
    setStatus(weather::forecastStatus(place_.name, forecast->temperature), false);
}

void WeatherClient::refreshTick() {
    // Armed before fetching, so one failure does not end the cycle: if the try at 1800 s fails,
    // the next still comes at 3600 s.
    refresh_ = timers_.after(refreshSeconds, [this] { refreshTick(); });
    fetch();
}

void WeatherClient::fail() {
    setStatus(offline, false);
}

void WeatherClient::setStatus(const QString& status, bool loading) {
    if (status == status_ && loading == loading_) return;
    status_ = status;
    loading_ = loading;
    emit stateChanged();
}

} // namespace selvo
