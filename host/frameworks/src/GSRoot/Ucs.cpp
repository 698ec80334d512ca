// UTF-16 counterparts of the C string functions.
#include "GSRoot/CH.hpp"

namespace GS {

// Measures, copies and compares zero-terminated UTF-16 texts; a null source counts as empty, and a
// null destination is returned untouched.
USize ucslen(const uchar_t* s) {
  if (s == nullptr) return 0;
  USize n = 0;
  while (s[n] != 0) ++n;
  return n;
}

// dst needs room for the text and its terminator.
uchar_t* ucscpy(uchar_t* dst, const uchar_t* src) {
  if (dst == nullptr) return dst;
  USize i = 0;
  if (src != nullptr)
    for (; src[i] != 0; ++i) dst[i] = src[i];
  dst[i] = 0;
  return dst;
}

// With n or more units in src, no terminator is written.
uchar_t* ucsncpy(uchar_t* dst, const uchar_t* src, USize n) {
  if (dst == nullptr) return dst;
  USize i = 0;
  if (src != nullptr)
    for (; i < n && src[i] != 0; ++i) dst[i] = src[i];
  for (; i < n; ++i) dst[i] = 0;  // as strncpy: the rest is filled with zeros
  return dst;
}

Int32 ucscmp(const uchar_t* a, const uchar_t* b) {
  static const uchar_t empty[1] = {0};
  if (a == nullptr) a = empty;
  if (b == nullptr) b = empty;
  USize i = 0;
  while (a[i] != 0 && a[i] == b[i]) ++i;
  return a[i] < b[i] ? -1 : (a[i] > b[i] ? 1 : 0);
}

}  // namespace GS
