#include "platform/tick_count.h"

#include <chrono>

namespace platform {
namespace {

class SteadyTickCounter final : public ITickCounter {
 public:
  std::uint32_t GetTickCount() override {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<std::uint32_t>(ms.count());  // the low 32 bits, as the counter wraps
  }
};

ITickCounter* g_counter = nullptr;

}  // namespace

ITickCounter& TickCounter() {
  static SteadyTickCounter steady;
  return g_counter ? *g_counter : steady;
}

void SetTickCounter(ITickCounter* counter) { g_counter = counter; }

}  // namespace platform
