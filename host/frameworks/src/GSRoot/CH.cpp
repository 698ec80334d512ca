// CH text helpers: 8-bit texts in the host's default code.
#include "GSRoot/CH.hpp"
#include <cstring>
#include "GSRoot/UniString.hpp"
#include "Internal/TextCodec.hpp"

// Moves zero-terminated texts between caller-owned buffers, converts them between the host's
// default code and UTF-16, and compares them. A null destination, or one without room, is left
// alone, while a null source gives an empty text. The bounded functions reserve one place for the
// terminator and shorten the text so that a character is not split. In UTF-8, cutting "aé€" with
// maxBytes 5 leaves four bytes, the fourth falls inside "€", and "aé" remains.
void CHTruncate(const char* src, char* dst, Int32 maxBytes) {
  if (dst == nullptr || maxBytes <= 0) return;
  if (src == nullptr) {
    dst[0] = '\0';
    return;
  }
  std::size_t len = std::strlen(src);
  std::size_t cut = fwinternal::CutPoint(src, len, static_cast<std::size_t>(maxBytes - 1), CC_Default);
  std::memmove(dst, src, cut);  // src and dst may be the same buffer
  dst[cut] = '\0';
}

// dst must have room for the whole text and its terminator, since no size is passed; the result
// leaves the terminator out.
Int32 CHCopyC(const char* src, char* dst) {
  if (dst == nullptr) return 0;
  if (src == nullptr) {
    dst[0] = '\0';
    return 0;
  }
  std::size_t len = std::strlen(src);
  std::memmove(dst, src, len + 1);
  return static_cast<Int32>(len);
}

Int32 CHANSI2Unicode(const char* src, Int32 srcLen, GS::uchar_t* dst, Int32 dstLen) {
  if (dst == nullptr || dstLen <= 0) return 0;
  if (src == nullptr) {
    dst[0] = 0;
    return 0;
  }
  std::size_t n = srcLen < 0 ? std::strlen(src) : static_cast<std::size_t>(srcLen);
  std::u16string units = fwinternal::Decode(src, n, CC_Default);
  std::size_t room = static_cast<std::size_t>(dstLen - 1);
  std::size_t count = units.size() < room ? units.size() : room;
  // Never end on the first half of a surrogate pair.
  if (count > 0 && count < units.size() && units[count - 1] >= 0xD800 && units[count - 1] <= 0xDBFF) --count;
  std::memcpy(dst, units.data(), count * sizeof(GS::uchar_t));
  dst[count] = 0;
  return static_cast<Int32>(count);
}

Int32 CHUnicode2ANSI(const GS::uchar_t* src, Int32 srcLen, char* dst, Int32 dstLen) {
  if (dst == nullptr || dstLen <= 0) return 0;
  if (src == nullptr) {
    dst[0] = '\0';
    return 0;
  }
  std::size_t n = srcLen < 0 ? GS::ucslen(src) : static_cast<std::size_t>(srcLen);
  std::string bytes = fwinternal::Encode(src, n, CC_Default);
  // The limit applies to the encoded bytes, and both calls must name the same code for the cut to
  // fit the encoding.
  std::size_t cut = fwinternal::CutPoint(bytes.data(), bytes.size(), static_cast<std::size_t>(dstLen - 1), CC_Default);
  std::memcpy(dst, bytes.data(), cut);
  dst[cut] = '\0';
  return static_cast<Int32>(cut);
}

Int32 CHCompareTexts(const char* a, const char* b, Int32 caseType) {
  if (a == nullptr) a = "";
  if (b == nullptr) b = "";
  if (caseType == CS_CaseSensitive) {
    // strcmp promises just a sign, so it is reduced to -1, 0 or 1, as in the case-blind branch.
    int c = std::strcmp(a, b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  GS::UniString ua(a), ub(b);
  return ua.ToLowerCase().Compare(ub.ToLowerCase());
}
