// The weather client against a weather service served on loopback by the test, with time on a
// hand-driven scheduler: the exact requests, the statuses, failures that keep the last
// forecast, the time-out, the size cap and the 30-minute refresh.
#include "adaptation/WeatherClient.h"
#include "session/AdaptationServices.h"
#include "support/ManualClock.h"
#include "support/ManualScheduler.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace selvo::test {
namespace {

// Drives a real client over HTTP against a scripted local process and checks its status text,
// stored city, change count and the request lines the server logged. A test calls serve(), which
// replaces both server and client, then fetch(), which waits for the outcome. Network traffic and
// the server's log move only while the Qt event loop runs inside a wait, whereas time-outs and
// refreshes fire only when a test advances the scheduler. The fixture's counters are not reset by
// serve().
constexpr int capMs = 30000; // a bound on a broken test, never the expected wait

const QString offline = QStringLiteral("Погода недоступна · звук работает офлайн");
const char* moscowPlaces =
    R"({"results":[{"name":"Москва","latitude":55.75222,"longitude":37.61556,"country":"Россия"}]})";
const char* rainForecast = R"({"current":{"temperature_2m":2.5,"weather_code":61}})";

QJsonObject reply(int status, const QString& body) {
    return {{"status", status}, {"body", body}};
}

// The service as a python3 process: answers from a script, logs every request line.
class WeatherServer {
  public:
    // The script maps a path to a list of answers, used in turn. The tests count on the last
    // answer being repeated once the list runs out.
    explicit WeatherServer(const QJsonObject& script) {
        process_.setProgram(QStringLiteral("/usr/bin/python3"));
        process_.setArguments({QStringLiteral(SELVO_WEATHER_SERVER),
                               QString::fromUtf8(QJsonDocument(script).toJson())});
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] {
            // Only complete lines are taken; a partial one stays buffered until the rest arrives.
            while (process_.canReadLine()) {
                const QString line = QString::fromUtf8(process_.readLine()).trimmed();
                if (line.startsWith(QLatin1String("port ")))
                    port_ = line.mid(5).toInt();
                else if (line.startsWith(QLatin1String("GET ")))
                    requests_ << line.mid(4);
            }
        });
        process_.start();
        // The port is known only after the process has printed it, so the constructor waits here
        // and base() is usable as soon as the object exists. On failure the message carries the
        // process's error output.
        EXPECT_TRUE(QTest::qWaitFor([this] { return port_ > 0; }, capMs))
            << process_.readAllStandardError().toStdString();
    }
    ~WeatherServer() {
        // Ends the process while port_ and requests_ still exist, because the output handler
        // writes to them and members declared after process_ are destroyed before it.
        process_.kill();
        process_.waitForFinished();
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
    const QStringList& requests() const { return requests_; }
    bool waitForRequests(qsizetype n) {
        // At least n, not exactly n. Waiting also runs the event loop that delivers the log lines.
        return QTest::qWaitFor([&] { return requests_.size() >= n; }, capMs);
    }

  private:
    QProcess process_;
    int port_ = 0;
    QStringList requests_;
};

class WeatherClientTest : public ::testing::Test {
  protected:
    // Declaration order matters: the scheduler points at the clock, and the client, declared last,
    // is destroyed first, before the things its callbacks and timers use.
    ManualClock clock;
    ManualScheduler scheduler{&clock};
    // A marker that no test uses as a city, so a store can be told from no store.
    QString storedCity = QStringLiteral("(none)");
    int changes = 0;
    std::unique_ptr<WeatherServer> server;
    std::unique_ptr<WeatherClient> client;

    // A proxy set up on the machine could otherwise take the loopback requests. The setting holds
    // for the whole process.
    void SetUp() override { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); }

    void serve(const QJsonArray& search, const QJsonArray& forecast = {}) {
        // A new server starts with an empty request log and at the first answer of its script, so
        // loops can call serve() once per case.
        server = std::make_unique<WeatherServer>(
            QJsonObject{{"/v1/search", search}, {"/v1/forecast", forecast}});
        makeClient(server->base());
    }

    void makeClient(const QString& base) {
        // All endpoints share one base, so a single server sees both the look-up and the forecast.
        // The client starts without a city.
        client = std::make_unique<WeatherClient>(
            WeatherEndpoints{base, base, base}, QString(),
            [this](const QString& city) { storedCity = city; },
            serviceTimers(scheduler, [this] { return clock.seconds(); }));
        client->setOnChange([this] { ++changes; });
    }

    // Fetches the weather of `city` and waits for the outcome.
    ::testing::AssertionResult fetch(const QString& city = QStringLiteral("Москва")) {
        client->setCity(city);
        client->fetch();
        // The reply cannot have arrived yet, since the event loop has not run since fetch(), so
        // loading must still be true here.
        if (!client->loading()) return ::testing::AssertionFailure() << "not loading";
        if (client->status() != QStringLiteral("Загружаем погоду…"))
            return ::testing::AssertionFailure() << client->status().toStdString();
        if (!QTest::qWaitFor([this] { return !client->loading(); }, capMs))
            return ::testing::AssertionFailure() << "still loading";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(WeatherClientTest, AForecastShowsThePlaceAndStoresTheCityAsTyped) {
    serve({reply(200, moscowPlaces)}, {reply(200, rainForecast)});
    // The blanks around the name are trimmed for the request and the stored city, while city()
    // returns them untouched.
    ASSERT_TRUE(fetch(QStringLiteral("  Москва \n")));
    // 2.5 degrees is shown as 3, because halves are rounded away from zero.
    EXPECT_EQ(client->status(), "Москва · 3°C");
    // The second request carries the coordinates from the first reply, so both the order and the
    // exact text are checked.
    EXPECT_EQ(
        server->requests(),
        (QStringList{"/v1/search?name=%D0%9C%D0%BE%D1%81%D0%BA%D0%B2%D0%B0&count=1&language=ru",
                     "/v1/forecast?latitude=55.75222&longitude=37.61556"
                     "&current=temperature_2m,weather_code"}));
    EXPECT_EQ(client->temperature(), 2.5);
    EXPECT_EQ(client->code(), 61);
    EXPECT_EQ(storedCity, "Москва");
    EXPECT_EQ(client->city(), "  Москва \n") << "the field keeps what was typed";
    EXPECT_EQ(changes, 1);

    EXPECT_TRUE(client->rainy());
    clock.advance(7199.0);
    EXPECT_TRUE(client->rainy());
    clock.advance(1.0);
    EXPECT_FALSE(client->rainy()) << "at exactly two hours the forecast no longer counts";
}

TEST_F(WeatherClientTest, TheCityIsSentSafelyEncoded) {
    serve({reply(200, R"({"results":[]})")});
    // Left unencoded, & and # would end the name early, and + could be read as a space.
    ASSERT_TRUE(fetch(QStringLiteral("Saint-Denis & Co+#1=2")));
    ASSERT_EQ(server->requests().size(), 1);
    EXPECT_EQ(server->requests().first(),
              "/v1/search?name=Saint-Denis%20%26%20Co%2B%231%3D2&count=1&language=ru");
}

TEST_F(WeatherClientTest, NoMatchingPlaceSaysTheCityWasNotFound) {
    // A missing, null or empty result list is a valid answer with no place, unlike a malformed
    // one, which counts as offline.
    for (const char* body :
         {R"({"generationtime_ms":0.4})", R"({"results":null})", R"({"results":[]})"}) {
        serve({reply(200, body)});
        ASSERT_TRUE(fetch());
        EXPECT_EQ(client->status(), "Город не найден") << body;
        EXPECT_EQ(server->requests().size(), 1) << "no forecast is asked for";
        EXPECT_EQ(changes, 0);
    }
}

TEST_F(WeatherClientTest, FailuresGoOfflineAndKeepTheLastForecast) {
    // Each case spoils the second answer of one path and leaves the other good, so the outcome can
    // be blamed on that one reply. Even 201 is refused: only 200 counts.
    const struct {
        const char* name;
        QJsonObject search;
        QJsonObject forecast;
    } cases[] = {
        {"geocoding 404", reply(404, moscowPlaces), reply(200, rainForecast)},
        {"geocoding 500", reply(500, moscowPlaces), reply(200, rainForecast)},
        {"geocoding 201", reply(201, moscowPlaces), reply(200, rainForecast)},
        {"geocoding not JSON", reply(200, "<html>"), reply(200, rainForecast)},
        {"a place without coordinates", reply(200, R"({"results":[{"name":"Москва"}]})"),
         reply(200, rainForecast)},
        {"forecast 500", reply(200, moscowPlaces), reply(500, rainForecast)},
        {"forecast without a code", reply(200, moscowPlaces),
         reply(200, R"({"current":{"temperature_2m":1}})")},
        {"forecast code not whole", reply(200, moscowPlaces),
         reply(200, R"({"current":{"temperature_2m":1,"weather_code":61.5}})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture lives through the whole loop, so the count is restarted for each case.
        changes = 0;
        serve({reply(200, moscowPlaces), c.search}, {reply(200, rainForecast), c.forecast});
        ASSERT_TRUE(fetch());
        ASSERT_EQ(client->status(), "Москва · 3°C");
        // Emptied after the good fetch, so that it stays empty only if the failed one stores
        // nothing.
        storedCity.clear();

        ASSERT_TRUE(fetch(QStringLiteral("Казань")));
        EXPECT_EQ(client->status(), offline);
        EXPECT_EQ(client->temperature(), 2.5);
        EXPECT_EQ(client->code(), 61);
        EXPECT_TRUE(client->rainy());
        // The one change comes from the first fetch; the failure reports none.
        EXPECT_EQ(changes, 1);
        EXPECT_TRUE(storedCity.isEmpty());
    }
}

TEST_F(WeatherClientTest, AnUnreachableServiceGoesOffline) {
    // Listening and closing again yields a port number on which nothing should be listening, so
    // the connection is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    makeClient(QStringLiteral("http://127.0.0.1:%1").arg(port));
    ASSERT_TRUE(fetch());
    EXPECT_EQ(client->status(), offline);
}

TEST_F(WeatherClientTest, OnlyHttpAddressesAreAsked) {
    for (const char* base : {"file:///etc", "ftp://127.0.0.1", "127.0.0.1:80", "", "http://"}) {
        makeClient(QString::fromLatin1(base));
        // The fetch() helper is not used here because it demands a loading state, and these
        // addresses fail before loading begins.
        client->setCity(QStringLiteral("Москва"));
        client->fetch();
        EXPECT_FALSE(client->loading()) << base;
        EXPECT_EQ(client->status(), offline) << base;
    }
}

TEST_F(WeatherClientTest, RedirectsAreFollowedFiveTimesAtMost) {
    const QJsonObject hop{{"status", 302}, {"body", ""}, {"location", "/v1/search?hop"}};
    const struct {
        int redirects; // before the place is answered; -1: a loop that never ends
        qsizetype searches;
        // Null stands for the offline status.
        const char* status;
    } cases[] = {{5, 6, "Москва · 3°C"}, {6, 6, nullptr}, {-1, 6, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.redirects);
        QJsonArray search;
        // The endless loop needs just one entry, which the server repeats. With 5 hops the sixth
        // request gets the place; with 6 the sixth gets another redirect, which is not followed.
        for (int i = 0; i < (c.redirects < 0 ? 1 : c.redirects); ++i)
            search.append(hop);
        if (c.redirects >= 0) search.append(reply(200, moscowPlaces));
        serve(search, {reply(200, rainForecast)});
        ASSERT_TRUE(fetch());
        EXPECT_EQ(client->status(), c.status ? QString::fromUtf8(c.status) : offline);
        // Every request is logged before it is answered, so all of them are in by now.
        ASSERT_TRUE(server->waitForRequests(c.searches));
        // The wait accepts more than the expected number, so the exact count is checked
        // separately.
        EXPECT_EQ(server->requests().filter(QStringLiteral("/v1/search")).size(), c.searches);
    }
}

TEST_F(WeatherClientTest, AStalledRequestEndsAfterTenSeconds) {
    serve({QJsonObject{{"stall", true}}});
    client->setCity(QStringLiteral("Москва"));
    client->fetch();
    // The request must have reached the server before time moves, so that what ends is a stalled
    // exchange and not one still connecting.
    ASSERT_TRUE(server->waitForRequests(1));
    scheduler.advance(9.9);
    // Gives an early end the chance to show before loading is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(client->loading());
    scheduler.advance(0.1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !client->loading(); }, capMs));
    EXPECT_EQ(client->status(), offline);
}

TEST_F(WeatherClientTest, RepliesOverOneMebibyteAreRefused) {
    const struct {
        // The cap is inclusive: a forecast of exactly 1048576 bytes is still read, one of twice
        // that is refused.
        int bytes;
        const char* status;
    } cases[] = {{1024 * 1024, "Москва · 3°C"}, {2 * 1024 * 1024, nullptr}};
    for (const auto& c : cases) {
        QJsonObject big = reply(200, rainForecast);
        big.insert("padTo", c.bytes);
        serve({reply(200, moscowPlaces)}, {big});
        ASSERT_TRUE(fetch());
        EXPECT_EQ(client->status(), c.status ? QString::fromUtf8(c.status) : offline) << c.bytes;
    }
}

TEST_F(WeatherClientTest, ABlankCityOrASecondFetchDoesNothing) {
    serve({QJsonObject{{"stall", true}}, reply(200, moscowPlaces)}, {reply(200, rainForecast)});
    QSignalSpy published(client.get(), &Weather::stateChanged);
    client->setCity(QStringLiteral("  \t "));
    // Setting the city may publish a change of its own, so the spy is emptied to count only what
    // fetch() does.
    published.clear();
    client->fetch();
    EXPECT_EQ(client->status(), "Город не выбран");
    EXPECT_FALSE(client->loading());
    EXPECT_EQ(published.count(), 0);

    client->setCity(QStringLiteral("Москва"));
    client->fetch();
    ASSERT_TRUE(client->loading());
    published.clear();
    // The stalled request is still open, so this call must neither publish nor send anything. A
    // second look-up would use up the next scripted answer and raise the final count above 3.
    client->fetch();
    EXPECT_EQ(published.count(), 0);
    ASSERT_TRUE(server->waitForRequests(1));
    scheduler.advance(WeatherClient::requestTimeoutSeconds);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !client->loading(); }, capMs));

    ASSERT_TRUE(fetch());
    EXPECT_EQ(client->status(), "Москва · 3°C");
    EXPECT_EQ(server->requests().size(), 3) << "one stalled look-up, then one pair";
}

TEST_F(WeatherClientTest, TheRefreshRunsEveryHalfHourOnlyWhileEnabled) {
    serve({reply(200, moscowPlaces)}, {reply(200, rainForecast)});
    ASSERT_TRUE(fetch());
    EXPECT_FALSE(client->refreshing()) << "not enabled";
    client->setEnabled(true);
    // The timer is started by a fetch made while enabled, not by the switch itself.
    EXPECT_FALSE(client->refreshing()) << "enabling alone starts nothing";

    ASSERT_TRUE(fetch());
    EXPECT_TRUE(client->refreshing());
    EXPECT_EQ(changes, 2);
    scheduler.advance(1799.0);
    EXPECT_FALSE(client->loading());
    // The 1800th second fires the refresh, which is loading at once, before the event loop has
    // run.
    scheduler.advance(1.0);
    EXPECT_TRUE(client->loading());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !client->loading(); }, capMs));
    EXPECT_EQ(changes, 3);
    // Three fetches of two requests each; the refresh looks the place up again too.
    EXPECT_EQ(server->requests().size(), 6);

    client->setEnabled(false);
    EXPECT_FALSE(client->refreshing());
    // Two whole periods pass without a fetch, which shows that the timer is gone.
    scheduler.advance(3600.0);
    EXPECT_FALSE(client->loading());
}

} // namespace
} // namespace selvo::test
