#pragma once

namespace TestSupport {

// Counts live instances in *alive: a test holds one in a coroutine or an object to see that it
// was destroyed (its frame or owner freed) when it should have been.
class LifeProbe {
public:
    explicit LifeProbe(int* alive) : m_alive(alive) { ++*m_alive; }
    ~LifeProbe() { --*m_alive; }
    LifeProbe(const LifeProbe&) = delete;
    LifeProbe& operator=(const LifeProbe&) = delete;

private:
    int* m_alive;
};

}  // namespace TestSupport
