#pragma once
// Seconds that only ever go forward (the clock of heart readings); the origin means nothing.
namespace selvo {

class MonotonicClock {
  public:
    virtual ~MonotonicClock() = default;

    virtual double seconds() const = 0;
};

} // namespace selvo
