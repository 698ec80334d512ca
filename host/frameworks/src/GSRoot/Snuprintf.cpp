// GS::snuprintf: printf-style formatting into UTF-16.
//
// The format is read one conversion at a time and each argument is fetched
// with its own type, so that a text argument is converted as text (%s: UTF-8
// bytes, %ls: UTF-16 units) and numbers are printed in the "C" conventions,
// with "." as the decimal point, whatever the process locale. %n writes nothing.
#include <clocale>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <string>
#include "GSRoot/CH.hpp"
#include "Internal/TextCodec.hpp"

namespace {

// Builds the whole formatted text in memory first and then copies what fits into the caller's
// buffer. Format parses each conversion into flags, width, precision and length, and rebuilds a
// narrow specification from them. Numbers and pointers go through snprintf by way of AppendNumber,
// while characters and texts are converted to UTF-16 and padded by AppendPadded. The "C" locale
// object made here is created at the first call and then shared by later ones.
locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

// Runs snprintf with one argument in the "C" locale and appends the result.
template <typename T>
void AppendNumber(std::u16string& out, const std::string& spec, T value) {
  // uselocale changes the locale of the calling thread alone, so other threads are not disturbed;
  // the previous one must be put back before leaving.
  locale_t previous = uselocale(CLocale());
  char small[128];
  int n = std::snprintf(small, sizeof small, spec.c_str(), value);
  std::string text;
  // snprintf returns the length it needed without the terminator. For "%200d" that is 200, so 201
  // bytes are reserved, the value is printed again, and the terminator is dropped. A negative
  // result appends nothing.
  if (n >= static_cast<int>(sizeof small)) {
    text.resize(static_cast<std::size_t>(n) + 1);
    std::snprintf(&text[0], text.size(), spec.c_str(), value);
    text.resize(static_cast<std::size_t>(n));
  } else if (n > 0) {
    text.assign(small, static_cast<std::size_t>(n));
  }
  uselocale(previous);
  for (char c : text) out.push_back(static_cast<unsigned char>(c));
}

// Width and precision count UTF-16 units here, and the cut comes before the padding: "abcdef" with
// width 6, precision 3 and left alignment gives "abc" and three spaces. A negative precision means
// no cut.
void AppendPadded(std::u16string& out, std::u16string text, bool leftAlign, int width, int precision) {
  if (precision >= 0 && static_cast<std::size_t>(precision) < text.size()) text.resize(static_cast<std::size_t>(precision));
  std::size_t pad = width > 0 && static_cast<std::size_t>(width) > text.size() ? static_cast<std::size_t>(width) - text.size() : 0;
  if (!leftAlign) out.append(pad, u' ');
  out += text;
  if (leftAlign) out.append(pad, u' ');
}

// Arguments are taken from args strictly in the order width, precision, value; fetching one with
// the wrong type would spoil those after it.
std::u16string Format(const GS::uchar_t* format, va_list args) {
  std::u16string out;
  if (format == nullptr) return out;
  std::size_t i = 0;
  while (format[i] != 0) {
    char16_t c = format[i];
    if (c != u'%') {
      out.push_back(c);
      ++i;
      continue;
    }
    // Remembers the percent sign, so that a broken or unknown conversion can be copied out whole.
    std::size_t start = i++;
    if (format[i] == u'%') {
      out.push_back(u'%');
      ++i;
      continue;
    }
    std::string spec = "%";
    bool leftAlign = false;
    // strchr also finds the terminator, hence the test for zero. The test below 0x80 keeps the
    // narrowing cast from turning a unit such as 0x12D into "-".
    while (format[i] != 0 && format[i] < 0x80 && std::strchr("-+ #0'", static_cast<char>(format[i])) != nullptr) {
      if (format[i] == u'-') leftAlign = true;
      // The grouping flag is accepted but not passed on; the "C" locale has no thousands
      // separator.
      if (format[i] != u'\'') spec.push_back(static_cast<char>(format[i]));
      ++i;
    }
    int width = -1, precision = -1;
    if (format[i] == u'*') {
      width = va_arg(args, int);
      // As in printf, a negative width argument means left alignment: -8 becomes the flag "-" and
      // width 8.
      if (width < 0) {
        leftAlign = true;
        spec.push_back('-');
        width = -width;
      }
      spec += std::to_string(width);
      ++i;
    } else {
      std::string digits;
      while (format[i] >= u'0' && format[i] <= u'9') digits.push_back(static_cast<char>(format[i++]));
      if (!digits.empty()) {
        width = std::atoi(digits.c_str());
        spec += digits;
      }
    }
    if (format[i] == u'.') {
      ++i;
      if (format[i] == u'*') {
        // A negative precision argument counts as none: it is left out of the specification and
        // does not cut texts.
        precision = va_arg(args, int);
        ++i;
      } else {
        std::string digits;
        while (format[i] >= u'0' && format[i] <= u'9') digits.push_back(static_cast<char>(format[i++]));
        // A point without digits means precision 0, so "%.f" is passed on as "%.0f".
        precision = digits.empty() ? 0 : std::atoi(digits.c_str());
      }
      if (precision >= 0) spec += "." + std::to_string(precision);
    }
    // The length is kept apart from the specification because it chooses the type to fetch, and
    // the text conversions do not use snprintf at all.
    std::string length;
    while (format[i] == u'h' || format[i] == u'l' || format[i] == u'L' || format[i] == u'q' || format[i] == u'j' ||
           format[i] == u'z' || format[i] == u't')
      length.push_back(static_cast<char>(format[i++]));
    char16_t conv = format[i];
    if (conv == 0) {  // a format that ends inside a conversion is printed as it stands
      out.append(format + start, i - start);
      break;
    }
    ++i;
    switch (conv) {
      case u'd':
      case u'i':
        // The fetched type must match the specification rebuilt beside it. "z" and "t" are read as
        // long, which relies on size_t and ptrdiff_t having that width. Arguments shorter than int
        // arrive promoted, so "hh" and "h" narrow them again: 300 under "%hhd" prints 44.
        if (length == "ll" || length == "q") AppendNumber(out, spec + "lld", va_arg(args, long long));
        else if (length == "l" || length == "z" || length == "t") AppendNumber(out, spec + "ld", va_arg(args, long));
        else if (length == "j") AppendNumber(out, spec + "jd", va_arg(args, intmax_t));
        else if (length == "hh") AppendNumber(out, spec + "d", static_cast<int>(static_cast<signed char>(va_arg(args, int))));
        else if (length == "h") AppendNumber(out, spec + "d", static_cast<int>(static_cast<short>(va_arg(args, int))));
        else AppendNumber(out, spec + "d", va_arg(args, int));
        break;
      case u'u':
      case u'o':
      case u'x':
      case u'X': {
        std::string cv(1, static_cast<char>(conv));
        // Same choice of types as for the signed conversions, but unsigned; -1 under "%hhx" is
        // narrowed to 255 and prints "ff".
        if (length == "ll" || length == "q") AppendNumber(out, spec + "ll" + cv, va_arg(args, unsigned long long));
        else if (length == "l" || length == "z" || length == "t") AppendNumber(out, spec + "l" + cv, va_arg(args, unsigned long));
        else if (length == "j") AppendNumber(out, spec + "j" + cv, va_arg(args, uintmax_t));
        else if (length == "hh") AppendNumber(out, spec + cv, static_cast<unsigned>(static_cast<unsigned char>(va_arg(args, unsigned))));
        else if (length == "h") AppendNumber(out, spec + cv, static_cast<unsigned>(static_cast<unsigned short>(va_arg(args, unsigned))));
        else AppendNumber(out, spec + cv, va_arg(args, unsigned));
        break;
      }
      case u'f':
      case u'F':
      case u'e':
      case u'E':
      case u'g':
      case u'G':
      case u'a':
      case u'A': {
        std::string cv(1, static_cast<char>(conv));
        // A float reaches a variadic function as double, so "L" is the one length that changes the
        // type.
        if (length == "L") AppendNumber(out, spec + "L" + cv, va_arg(args, long double));
        else AppendNumber(out, spec + cv, va_arg(args, double));
        break;
      }
      case u'p':
        AppendNumber(out, spec + "p", va_arg(args, void*));
        break;
      case u'c': {
        int value = va_arg(args, int);
        std::u16string text;
        // "%lc" takes one UTF-16 unit as it is. "%c" decodes a single byte in the default code, so
        // under UTF-8 a byte from 0x80 up becomes the replacement character.
        if (length == "l") {
          text.push_back(static_cast<char16_t>(value));
        } else {
          char byte = static_cast<char>(value);
          text = fwinternal::Decode(&byte, 1, CC_Default);
        }
        AppendPadded(out, text, leftAlign, width, -1);
        break;
      }
      case u's':
        // Both forms read up to the terminator before the precision is applied, so a precision
        // does not allow an unterminated text. A null pointer prints "(null)", subject to the same
        // width and precision.
        if (length == "l") {
          const auto* s = va_arg(args, const GS::uchar_t*);
          AppendPadded(out, s != nullptr ? std::u16string(s, GS::ucslen(s)) : u"(null)", leftAlign, width, precision);
        } else {
          const char* s = va_arg(args, const char*);
          AppendPadded(out, s != nullptr ? fwinternal::DecodeUtf8(s, std::strlen(s)) : u"(null)", leftAlign, width, precision);
        }
        break;
      // The pointer is still fetched, so that the next conversion gets its own argument.
      case u'n':
        (void)va_arg(args, void*);  // never written through
        break;
      default:  // not a conversion: printed as it stands
        // No value is fetched here: the argument meant for the unknown conversion goes to the next
        // one.
        out.append(format + start, i - start);
        break;
    }
  }
  return out;
}

}  // namespace

namespace GS {

// Returns the length of the full text, not of the part written: "hello" with dstLen 4 stores "hel"
// and returns 5. A null dst or a zero dstLen just measures.
Int32 snuprintf(uchar_t* dst, USize dstLen, const uchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  std::u16string text = Format(format, args);
  va_end(args);
  if (dst != nullptr && dstLen > 0) {
    std::size_t count = text.size() < dstLen - 1 ? text.size() : dstLen - 1;
    // When the text is shortened, a first surrogate left at the end is dropped as well, since its
    // partner did not fit.
    if (count > 0 && count < text.size() && text[count - 1] >= 0xD800 && text[count - 1] <= 0xDBFF) --count;
    for (std::size_t k = 0; k < count; ++k) dst[k] = text[k];
    dst[count] = 0;
  }
  return static_cast<Int32>(text.size());
}

}  // namespace GS
