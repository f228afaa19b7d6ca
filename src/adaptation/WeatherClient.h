#pragma once
// The weather client over HTTP: looks the city up with the geocoding service, fetches the
// current temperature and weather code of the first place found, publishes a status line and
// answers whether it rains there now. While following the weather is on, a successful forecast
// starts a refresh every 30 minutes.
//
// Every request ends: a reply over 1 MiB is refused, one that takes longer than 10 s is dropped
// and one redirected more than 5 times is given up, all ending in the offline status. Only http
// and https addresses are asked.
#include "adaptation/ServiceTimers.h"
#include "adaptation/Weather.h"
#include "adaptation/WeatherEndpoints.h"
#include "adaptation/WeatherReply.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QUrl>
#include <cstdint>

class QNetworkReply;

namespace selvo {

class WeatherClient final : public Weather {
    Q_OBJECT

  public:
    static constexpr double requestTimeoutSeconds = 10.0;
    static constexpr qint64 maxReplyBytes = 1024 * 1024;
    static constexpr int maxRedirects = 5;
    static constexpr double refreshSeconds = 1800.0;

    // `storedCity` is the last city that produced a forecast; `storeCity` keeps the next one.
    WeatherClient(WeatherEndpoints endpoints, QString storedCity,
                  std::function<void(const QString&)> storeCity, ServiceTimers timers,
                  QObject* parent = nullptr);
    ~WeatherClient() override;

    QString city() const override { return city_; }
    void setCity(const QString& city) override;
    QString status() const override { return status_; }
    std::optional<double> temperature() const override { return temperature_; }
    std::optional<int> code() const override;
    bool loading() const override { return loading_; }
    void fetch() override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;
    bool rainy() const override;
    void setOnChange(std::function<void()> callback) override { onChange_ = std::move(callback); }

    // Whether the 30-minute refresh is pending.
    bool refreshing() const { return refresh_ != nullptr; }

  private:
    using Step = void (WeatherClient::*)(const QByteArray& body);

    // Sends a GET; `next` receives the body of a 200 reply, anything else fails the fetch.
    void request(const QUrl& url, Step next);
    void take(QNetworkReply* reply);
    void finish(QNetworkReply* reply, Step next);
    void placesArrived(const QByteArray& body);
    void forecastArrived(const QByteArray& body);
    void fail();
    void setStatus(const QString& status, bool loading);
    void refreshTick();

    WeatherEndpoints endpoints_;
    std::function<void(const QString&)> storeCity_;
    ServiceTimers timers_;
    QNetworkAccessManager network_;

    QString city_;
    QString status_;
    std::optional<double> temperature_;
    std::optional<std::int64_t> code_;
    std::optional<double> updated_; // monotonic seconds
    bool loading_ = false;
    TimerHandle refresh_;
    bool enabled_ = false;
    std::function<void()> onChange_;

    // The fetch under way: the city asked for, the place found, the reply and its deadline.
    QString query_;
    WeatherPlace place_;
    QPointer<QNetworkReply> reply_;
    QByteArray body_;
    bool oversized_ = false;
    TimerHandle deadline_;
};

} // namespace selvo
