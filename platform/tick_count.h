// The Windows tick counter: milliseconds since some start, in 32 bits, wrapping after
// about 49.7 days, so callers compare two counts by their unsigned difference. Tests
// install a fake clock they move by hand.
#pragma once

#include <cstdint>

namespace platform {

class ITickCounter {
 public:
  virtual ~ITickCounter() = default;
  virtual std::uint32_t GetTickCount() = 0;
};

ITickCounter& TickCounter();
void SetTickCounter(ITickCounter* counter);  // nullptr restores the system clock
// The system's (posix/posix_selectors.cpp, win32/win32_selectors.cpp).
ITickCounter& NativeTickCounter();
inline std::uint32_t GetTickCount() { return TickCounter().GetTickCount(); }

// A clock that only moves when told; each read may add a step (to pass time inside a
// loop that reads the clock).
class FakeTickCounter final : public ITickCounter {
 public:
  std::uint32_t now = 0;
  std::uint32_t step_per_read = 0;
  std::uint32_t GetTickCount() override {
    const std::uint32_t value = now;
    now += step_per_read;  // wraps like the real counter
    return value;
  }
};

}  // namespace platform
