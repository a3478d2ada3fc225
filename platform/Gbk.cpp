#include "platform/Gbk.h"

#include <iconv.h>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

namespace gbk {
namespace {

constexpr char32_t kRawBase = 0xEF00;  // raw byte b (NUL or >= 0x80) <-> U+EF00+b

bool IsRawChar(char32_t c) { return c == kRawBase || (c >= kRawBase + 0x80 && c <= kRawBase + 0xFF); }

struct Tables {
  // pair index (lead-0x81)*256 + trail -> character, 0 where the pair is not decoded
  std::array<char32_t, 0x7F * 256> pairs{};
  std::array<uint16_t, 0x10000> encode{};  // character (all of GBK is in the BMP) -> lead<<8 | trail, 0 for none
};

char32_t DecodePairWithIconv(iconv_t cd, unsigned char lead, unsigned char trail) {
  char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  char32_t out[2] = {0, 0};
  char* inp = in;
  size_t inLeft = 2;
  char* outp = reinterpret_cast<char*>(out);
  size_t outLeft = sizeof(out);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1)) return 0;
  if (inLeft != 0 || outLeft != sizeof(out) - sizeof(char32_t)) return 0;  // exactly one char
  return out[0];
}

// Built once from glibc's GBK table. The encode table is the inverse of the decode table, so
// encode(decode(x)) == x holds by construction; a pair whose character another pair already
// has, or that lands on our raw-byte range, is treated as not decodable.
std::unique_ptr<Tables> BuildTables() {
  auto t = std::make_unique<Tables>();
  iconv_t cd = iconv_open("UCS-4LE", "GBK");
  if (cd == reinterpret_cast<iconv_t>(-1)) return t;  // no table: every high byte stays raw
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      char32_t c = DecodePairWithIconv(cd, static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
      if (c < 0x80 || IsRawChar(c)) continue;
      if (c > 0xFFFF || t->encode[c] != 0) continue;
      t->encode[c] = static_cast<uint16_t>(lead << 8 | trail);
      t->pairs[(lead - 0x81) * 256 + trail] = c;
    }
  }
  iconv_close(cd);
  return t;
}

const Tables& GetTables() {
  static std::once_flag once;
  static std::unique_ptr<Tables> tables;
  std::call_once(once, [] { tables = BuildTables(); });
  return *tables;
}

std::wstring Utf8ToWide(std::string_view s) {
  std::wstring out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    char32_t c = 0;
    size_t n = 0;
    if (b < 0x80) { c = b; n = 1; }
    else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; n = 2; }
    else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; n = 3; }
    else if ((b & 0xF8) == 0xF0) { c = b & 0x07; n = 4; }
    else { out.push_back(L'?'); ++i; continue; }
    if (i + n > s.size()) { out.push_back(L'?'); break; }
    for (size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(static_cast<wchar_t>(c));
    i += n;
  }
  return out;
}

std::string WideToUtf8(std::wstring_view w) {
  std::string out;
  out.reserve(w.size() * 3);
  for (wchar_t wc : w) {
    char32_t c = static_cast<char32_t>(wc);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace

std::wstring Decode(std::string_view bytes) {
  const Tables& t = GetTables();
  // At most one character per byte: size once, write in place, trim at the end.
  std::wstring out(bytes.size(), L'\0');
  size_t n = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80 && b != 0) {
      out[n++] = static_cast<wchar_t>(b);
      continue;
    }
    if (b >= 0x81 && b <= 0xFE && i + 1 < bytes.size()) {
      unsigned char trail = static_cast<unsigned char>(bytes[i + 1]);
      char32_t c = t.pairs[(b - 0x81) * 256 + trail];
      if (c != 0) {
        out[n++] = static_cast<wchar_t>(c);
        ++i;
        continue;
      }
    }
    out[n++] = static_cast<wchar_t>(kRawBase + b);
  }
  out.resize(n);
  return out;
}

std::string Encode(std::wstring_view text) {
  const Tables& t = GetTables();
  std::string out;
  out.reserve(text.size() * 2);
  for (wchar_t wc : text) {
    char32_t c = static_cast<char32_t>(wc);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (IsRawChar(c)) {
      out.push_back(static_cast<char>(c - kRawBase));
    } else if (c <= 0xFFFF && t.encode[c] != 0) {
      out.push_back(static_cast<char>(t.encode[c] >> 8));
      out.push_back(static_cast<char>(t.encode[c] & 0xFF));
    } else {
      out.push_back('?');
    }
  }
  return out;
}

bool Encodable(char32_t c) { return c < 0x80 || IsRawChar(c) || (c <= 0xFFFF && GetTables().encode[c] != 0); }

std::string FromUtf8(std::string_view utf8) { return Encode(Utf8ToWide(utf8)); }

std::string ToUtf8(std::string_view gbkBytes) { return WideToUtf8(Decode(gbkBytes)); }

size_t CutLength(std::string_view bytes, size_t maxBytes) {
  if (bytes.size() <= maxBytes) return bytes.size();
  // Walk characters as the decoder sees them; stop before one that would cross the limit.
  const Tables& t = GetTables();
  size_t i = 0;
  while (i < maxBytes) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    size_t n = 1;
    if (b >= 0x81 && b <= 0xFE && i + 1 < bytes.size() &&
        t.pairs[(b - 0x81) * 256 + static_cast<unsigned char>(bytes[i + 1])] != 0)
      n = 2;
    if (i + n > maxBytes) break;
    i += n;
  }
  return i;
}

}  // namespace gbk
