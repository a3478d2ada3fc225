#pragma once
// What a work-area conversion hands back to the command that ran it.
#include <optional>
#include <string>

namespace formats {

struct ConversionResult {
  // The working text (m_strData) afterwards; none when the conversion left it as it was.
  std::optional<std::string> data;
  // The view's new text; none when the view keeps the text it had.
  std::optional<std::string> view;
  // A message for the user (UTF-8), empty when there is none. It is shown after the view
  // has been updated.
  std::string message;
};

}  // namespace formats
