#pragma once
// What a work-area conversion hands back to the command that ran it.
#include <optional>
#include <string>
#include <utility>

namespace formats {

struct ConversionResult {
  // The working text (m_strData) afterwards; none when the conversion left it as it was.
  std::optional<std::string> data;
  // The view's new text; none when the view keeps the text it had.
  std::optional<std::string> view;
  // A message for the user (UTF-8), empty when there is none. It is shown after the view
  // has been updated.
  std::string message;

  // The converted text, for the working text and the view alike.
  void SetText(std::string text) {
    view = text;
    data = std::move(text);
  }

  // No conversion: the working text and the view stay as they were; the message, if any, is shown.
  static ConversionResult Refused(std::string message) {
    ConversionResult result;
    result.message = std::move(message);
    return result;
  }

  // A conversion whose text goes into the working text and the view, with no message.
  static ConversionResult Converted(std::string text) {
    ConversionResult result;
    result.SetText(std::move(text));
    return result;
  }
};

}  // namespace formats
