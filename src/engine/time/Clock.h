#pragma once

namespace Engine {

// A wall clock in seconds. Injectable so tests can advance time by hand.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double NowSeconds() const = 0;
};

// The real monotonic clock.
class SteadyClock final : public Clock {
public:
    double NowSeconds() const override;
};

// A clock that only moves when told to.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double start = 0.0) : m_now(start) {}
    double NowSeconds() const override { return m_now; }
    void Advance(double seconds) { m_now += seconds; }
    void AdvanceMilliseconds(double ms) { m_now += ms / 1000.0; }
    void Set(double seconds) { m_now = seconds; }

private:
    double m_now;
};

}  // namespace Engine
