/*
 * Formats and parses numbers by the "C" locale's rules, whatever locale the host has set. The
 * formatting functions switch the calling thread's locale through a scope guard, while StrToD
 * passes the same shared locale object to strtod_l and switches nothing. StrToDecimal marks out a
 * plain decimal prefix by hand before StrToD converts it.
 */
#include "NumText.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <vector>

namespace {

locale_t CLocale()
{
  // Made once, on first use, and kept for the life of the process, so later calls share it.
  static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// Switches the calling thread to the "C" locale for the guard's lifetime.
class CLocaleScope {
public:
  CLocaleScope() : previous_(uselocale(CLocale())) {}
  ~CLocaleScope() { uselocale(previous_); }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
  locale_t previous_;
};

}  // namespace

std::string StrFormatV(const char* format, va_list args)
{
  CLocaleScope scope;
  char small[512];
  va_list copy;
  // The first pass uses up its argument list; the copy leaves args intact for the second.
  va_copy(copy, args);
  int n = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (n < 0)
    return std::string();
  // n leaves out the NUL: 511 characters still fit here, 512 need the vector.
  if (static_cast<std::size_t>(n) < sizeof small)
    return std::string(small, static_cast<std::size_t>(n));
  std::vector<char> big(static_cast<std::size_t>(n) + 1);
  std::vsnprintf(big.data(), big.size(), format, args);
  return std::string(big.data(), static_cast<std::size_t>(n));
}

std::string StrFormat(const char* format, ...)
{
  va_list args;
  va_start(args, format);
  std::string text = StrFormatV(format, args);
  va_end(args);
  return text;
}

int StrFormatInto(char* buffer, std::size_t size, const char* format, ...)
{
  CLocaleScope scope;
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buffer, size, format, args);
  va_end(args);
  return n;
}

double StrToD(const char* text, char** end)
{
  return strtod_l(text, end, CLocale());
}

long StrToL(const char* text, char** end, int base)
{
  return std::strtol(text, end, base);
}

bool StrToDecimal(const char* text, double* value)
{
  *value = 0.0;
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
    ++p;
  const char* start = p;
  if (*p == '+' || *p == '-')
    ++p;
  bool digits = false;
  while (*p >= '0' && *p <= '9') {
    ++p;
    digits = true;
  }
  if (*p == '.') {
    ++p;
    while (*p >= '0' && *p <= '9') {
      ++p;
      digits = true;
    }
  }
  // "5." and ".5" pass; "-" or "." alone fails.
  if (!digits)
    return false;
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    if (*q == '+' || *q == '-')
      ++q;
    // An exponent without digits is left out: "2e+" gives 2.
    if (*q >= '0' && *q <= '9') {
      while (*q >= '0' && *q <= '9')
        ++q;
      p = q;
    }
  }
  // Only the prefix found above reaches the conversion.
  const std::string number(start, static_cast<std::size_t>(p - start));
  const double converted = StrToD(number.c_str(), nullptr);
  // "1e999" converts to infinity and is refused, leaving *value at 0.
  if (!std::isfinite(converted))
    return false;
  *value = converted;
  return true;
}
