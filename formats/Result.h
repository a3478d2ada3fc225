#pragma once
// What a list or frame operation reports back to its caller: success, and the message (UTF-8)
// the caller should show, empty when there is nothing to show. Functions here never show
// message boxes themselves; the window code or a worker's prompter does.
#include <string>

namespace formats {

struct Result {
  bool ok = false;
  std::string message;

  static Result Success() { return {true, {}}; }
  static Result Failure(std::string utf8Message = {}) { return {false, std::move(utf8Message)}; }
};

}  // namespace formats
