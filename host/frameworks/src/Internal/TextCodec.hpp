// Conversions between bytes in a character code and UTF-16 units.
#pragma once
#include <cstddef>
#include <string>
#include "GSRoot/GSTypes.hpp"

namespace fwinternal {

constexpr char16_t ReplacementChar = 0xFFFD;

// CC_Default resolved to the code the host installed.
GSCharCode ResolveCharCode(GSCharCode code);

// Malformed UTF-8 never fails: each bad sequence becomes one U+FFFD.
std::u16string DecodeUtf8(const char* bytes, std::size_t count);
// An unpaired surrogate becomes U+FFFD.
std::string EncodeUtf8(const char16_t* units, std::size_t count);
std::u16string Decode(const char* bytes, std::size_t count, GSCharCode code);
// Units that the code cannot hold become "?".
std::string Encode(const char16_t* units, std::size_t count, GSCharCode code);

// The largest length <= maxBytes at which a text in the code can be cut
// without splitting a character.
std::size_t CutPoint(const char* bytes, std::size_t count, std::size_t maxBytes, GSCharCode code);

char16_t ToUpperUnit(char16_t ch);
char16_t ToLowerUnit(char16_t ch);
bool IsWhiteSpaceUnit(char16_t ch);

}  // namespace fwinternal
