/*
 * Serves the installed counter, which is borrowed, or the system's own when none is set.
 */
#include "platform/tick_count.h"

namespace platform {
namespace {

ITickCounter* g_counter = nullptr;

}  // namespace

ITickCounter& TickCounter() { return g_counter ? *g_counter : NativeTickCounter(); }

void SetTickCounter(ITickCounter* counter) { g_counter = counter; }

}  // namespace platform
