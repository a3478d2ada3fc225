#pragma once
// The one way a worker thread reaches the window: run a call on the UI thread and wait for it.
#include <wx/app.h>
#include <wx/thread.h>

#include <future>
#include <type_traits>
#include <utility>

namespace platform {

bool IsUiThread();

// Runs f on the UI thread and returns its result. Called on the UI thread it just calls f.
// Never call it from the UI thread while that thread waits for the calling worker. Once the
// application object is gone (the program is ending), or when the ending event loop drops the
// call unrun, a worker's call does nothing and gives R{}: window code must never run on a worker
// thread.
template <class F>
auto RunOnUiAndWait(F&& f) -> std::invoke_result_t<F&> {
  using R = std::invoke_result_t<F&>;
  if (IsUiThread()) return f();
  if (wxTheApp == nullptr) {
    if constexpr (std::is_void_v<R>) return;
    else return R{};
  }
  auto task = std::make_shared<std::packaged_task<R()>>(std::forward<F>(f));
  std::future<R> done = task->get_future();
  wxTheApp->CallAfter([task] { (*task)(); });
  try {
    return done.get();
  } catch (const std::future_error&) {
    // The call was dropped unrun: the event loop ended first.
    if constexpr (std::is_void_v<R>) return;
    else return R{};
  }
}

}  // namespace platform
