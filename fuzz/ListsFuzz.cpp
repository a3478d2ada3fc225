// The list counters, the coordinate list parser and CopyUntil on any text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "formats/ListLineReader.h"
#include "formats/Lists.h"

namespace {

size_t CountCrLf(std::string_view text) {
  size_t n = 0;
  for (size_t i = 1; i < text.size(); ++i)
    if (text[i] == '\n' && text[i - 1] == '\r') ++n;
  return n;
}

// A stored field always ends with a NUL inside its 15 bytes.
void CheckField(const char (&field)[15]) {
  if (strnlen(field, sizeof field) > 14) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const int coordLines = formats::CountCoordLines(text);
  const int codeLines = formats::CountCodeLines(text);
  const int rawItems = formats::CountRawCodeItems(text);
  if (coordLines < 0 || codeLines < 0 || rawItems < 0) std::abort();
  // At most the CR LF-ended lines and a last line without CR LF.
  if (static_cast<size_t>(coordLines) > CountCrLf(text) + 1) std::abort();
  if (static_cast<size_t>(codeLines) > CountCrLf(text) + 1) std::abort();

  // The reader's lines hold no line end, and what it leaves is blanks and the like only.
  formats::ListLineReader reader(text);
  std::string_view line;
  size_t lines = 0;
  while (reader.Next(line)) {
    if (line.find("\r\n") != std::string_view::npos) std::abort();
    ++lines;
  }
  if (coordLines != 0 && static_cast<size_t>(coordLines) != lines) std::abort();
  if (codeLines != 0 && static_cast<size_t>(codeLines) != lines) std::abort();
  for (const char c : text.substr(reader.Position()))
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\x1a') std::abort();
  // Blanks after the last line end change no count.
  if (text.ends_with("\r\n")) {
    const std::string padded = std::string(text) + " \t\x1a";
    if (formats::CountCoordLines(padded) != coordLines || formats::CountCodeLines(padded) != codeLines)
      std::abort();
  }

  // The table has exactly the room the counter gives, as the converters allocate it.
  auto table = std::make_unique<COORD_RECORD[]>(static_cast<size_t>(coordLines));
  formats::ParseCoordList(text, table.get(), coordLines);
  for (int r = 0; r < coordLines; ++r) {
    CheckField(table[r].szName);
    CheckField(table[r].szCode);
    CheckField(table[r].szX);
    CheckField(table[r].szY);
    CheckField(table[r].szZ);
  }

  if (!text.empty()) {
    std::string destination(text.size() / 2, '#');
    const std::string before = destination;
    const int copied = formats::CopyUntil(destination, text.substr(1), text[0]);
    const std::string_view source = text.substr(1);
    if (copied < 0 || static_cast<size_t>(copied) > source.size()) std::abort();
    if (destination.compare(0, copied, source.substr(0, copied)) != 0) std::abort();
    if (source.substr(0, copied).find(text[0]) != std::string_view::npos) std::abort();
    if (static_cast<size_t>(copied) < before.size() &&
        destination.compare(copied, std::string::npos, before, copied) != 0)
      std::abort();
  }
  return 0;
}
