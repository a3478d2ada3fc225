/*
 * Treats wx's main thread as the UI thread.
 */
#include "platform/ui/UiThread.h"

namespace platform {

bool IsUiThread() { return wxThread::IsMain(); }

}  // namespace platform
