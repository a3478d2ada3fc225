#pragma once
// Lossless GBK codec for the work area.
//
// Instrument data is mostly GBK text but may hold any byte. Valid GBK pairs decode to their
// characters; every other byte b >= 0x80 decodes to U+EF00+b and encodes back to b, so any byte
// string without NUL survives decode then encode unchanged. Bytes below 0x80 are themselves.
#include <string>
#include <string_view>

namespace gbk {

// GBK bytes -> UCS-4 text (wchar_t is 32 bits on this platform).
std::wstring Decode(std::string_view bytes);

// UCS-4 text -> GBK bytes. A character GBK cannot hold becomes '?'.
std::string Encode(std::wstring_view text);

// Whether Encode keeps the character (ASCII, a GBK character, or the stand-in of a byte that is
// no GBK character) rather than putting '?' in its place.
bool Encodable(char32_t c);

// Shorthands for the program's own texts, which the sources hold as UTF-8.
std::string FromUtf8(std::string_view utf8);
std::string ToUtf8(std::string_view gbkBytes);

// Length of the longest prefix of at most maxBytes bytes that does not end inside a
// double-byte character: cuts made by this never split a GBK pair.
size_t CutLength(std::string_view bytes, size_t maxBytes);

}  // namespace gbk
