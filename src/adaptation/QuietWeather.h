/*
 * Fills the Weather interface with fixed answers, so its users need no special case: a city or
 * callback handed in is discarded, and loading stays false because fetch starts nothing.
 */
#pragma once
// A weather client that never reaches the network: no city, never rainy, never reports.
#include "adaptation/Weather.h"

namespace selvo {

class QuietWeather final : public Weather {
    Q_OBJECT
  public:
    using Weather::Weather;

    QString city() const override { return {}; }
    void setCity(const QString&) override {}
    QString status() const override { return QStringLiteral("Город не выбран"); }
    std::optional<double> temperature() const override { return std::nullopt; }
    std::optional<int> code() const override { return std::nullopt; }
    bool loading() const override { return false; }
    void fetch() override {}
    bool enabled() const override { return enabled_; }
    // The one setting that is kept, so a caller reads back what it wrote.
    void setEnabled(bool enabled) override { enabled_ = enabled; }
    bool rainy() const override { return false; }
    void setOnChange(std::function<void()>) override {}

  private:
    bool enabled_ = false;
};

} // namespace selvo
