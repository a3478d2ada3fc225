#pragma once
// The pieces the replays share: a reader of the input bytes, a view and a prompter that record
// exactly what a run did to them (single-threaded), and a text as a C string carries it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "link/Seams.h"

namespace replay {

// The text up to its first zero byte, as a run reads a C string.
inline std::string CutAtNul(std::string_view s) { return std::string(s.substr(0, strnlen(s.data(), s.size()))); }

class Reader {
 public:
  Reader(const uint8_t* p, size_t n) : m_p(p), m_n(n) {}
  bool Empty() const { return m_n == 0; }
  uint8_t Byte() {
    if (m_n == 0) return 0;
    --m_n;
    return *m_p++;
  }
  uint32_t U32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(Byte()) << (8 * i);
    return v;
  }
  std::string Bytes(size_t k) {
    k = std::min(k, m_n);
    std::string s(reinterpret_cast<const char*>(m_p), k);
    m_p += k;
    m_n -= k;
    return s;
  }

 private:
  const uint8_t* m_p;
  size_t m_n;
};

// The view as the runs see it: exact text, state and caret.
class FakeView : public vlink::IWorkArea {
 public:
  std::string GetText() override { return text; }
  void SetText(const std::string& gbk) override {
    text = gbk;
    caret = 0;
    ++changes;
  }
  void AppendText(const std::string& gbk) override {
    text += gbk;
    ++changes;
  }
  void Enable(bool e) override { enabled = e; }
  void SetReadOnly(bool r) override { readOnly = r; }
  void CaretToEnd() override { caret = text.size(); }

  std::string text;
  size_t caret = 0;
  int changes = 0;
  bool enabled = true;
  bool readOnly = false;
};

class Prompter : public vlink::IPrompter {
 public:
  void Message(const std::string& utf8) override { messages.push_back(utf8); }
  std::vector<std::string> messages;
};

}  // namespace replay
