/*
 * Keeps the quit request in an atomic flag; nothing here clears it once set.
 */
#include "platform/AppQuit.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<bool> g_quitAtLoopStart{false};
}

void RequestQuitAtLoopStart() { g_quitAtLoopStart = true; }
bool QuitRequestedAtLoopStart() { return g_quitAtLoopStart; }

}  // namespace platform
