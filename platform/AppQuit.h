#pragma once
// A request, made before the event loop exists, that the application end as soon as its event
// loop starts (the second instance's way out).

namespace platform {

void RequestQuitAtLoopStart();
bool QuitRequestedAtLoopStart();

}  // namespace platform
