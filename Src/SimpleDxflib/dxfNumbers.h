// Numbers of DXF group values, read as atoi and atof read them in the "C" locale,
// whatever the process locale. The common forms take a locale-free path
// (std::from_chars gives the correctly rounded double, as strtod does); every
// other form goes to the strtod/strtol helpers, so the results are the same.
#pragma once
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include "NumText.h"

namespace SimpleDxf {

// The value of a real group; a value that is not finite, or text without a number, is 0.
inline double ToReal(std::string_view text)
{
  const char* begin = text.data();
  const char* end = begin + text.size();
  // A sign other than "-", leading blanks and the other forms strtod knows are left to it.
  if (begin != end && ((*begin >= '0' && *begin <= '9') || *begin == '-' || *begin == '.')) {
    double value = 0.0;
    const std::from_chars_result r = std::from_chars(begin, end, value);
    // "0x..." is hexadecimal to strtod; from_chars stops at the "x".
    if (r.ec == std::errc() && (r.ptr == end || (*r.ptr != 'x' && *r.ptr != 'X')))
      return std::isfinite(value) ? value : 0.0;
  }
  const std::string copy(text);
  char* stop = nullptr;
  const double value = StrToD(copy.c_str(), &stop);
  return std::isfinite(value) ? value : 0.0;
}

// The value of an integer group as atoi reads it, clamped to 32 bits.
inline std::int32_t ToInt(std::string_view text)
{
  const std::size_t size = text.size();
  const std::size_t first = size > 0 && text[0] == '-' ? 1 : 0;
  auto digitAt = [&](std::size_t i) { return i < size && text[i] >= '0' && text[i] <= '9'; };
  // Up to 18 digits fit in 64 bits; longer numbers and other forms go to strtol.
  std::int64_t value = 0;
  std::size_t i = first;
  while (i - first < 18 && digitAt(i)) {
    value = value * 10 + (text[i] - '0');
    ++i;
  }
  if (i == first || digitAt(i)) {
    const std::string copy(text);
    char* stop = nullptr;
    value = StrToL(copy.c_str(), &stop, 10);
  } else if (first == 1) {
    value = -value;
  }
  if (value > std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min())
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

}  // namespace SimpleDxf
