// Byte <-> UTF-16 conversions shared by UniString, CH and the file layer.
#include "Internal/TextCodec.hpp"
#include "Internal/HostState.hpp"

namespace fwinternal {

// Converts between bytes and UTF-16, and finds where an encoded text may be cut. Decode, Encode
// and CutPoint first resolve the code here: the default stands for the host's setting, or for
// UTF-8 if that names no code either. Latin-1 is handled in place, and every other code is treated
// as UTF-8. Malformed input does not make a conversion fail; it is replaced by a substitute
// character.
GSCharCode ResolveCharCode(GSCharCode code) {
  if (code != CC_Default) return code;
  GSCharCode def = DefaultCharCode();
  return def == CC_Default ? CC_UTF8 : def;
}

// Code points above 0xFFFF become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which splits
// into 0xD83D and 0xDE00.
static void PushCodePoint(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

std::u16string DecodeUtf8(const char* bytes, std::size_t count) {
  std::u16string out;
  if (bytes == nullptr) return out;
  // No byte yields more than one unit, so this reservation is enough for any input.
  out.reserve(count);
  const auto* s = reinterpret_cast<const unsigned char*>(bytes);
  std::size_t i = 0;
  while (i < count) {
    unsigned char b = s[i];
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    int need;
    char32_t cp;
    // Limits for the next byte. Some lead bytes narrow them for the second byte: after 0xE0 and
    // 0xF0 to refuse overlong forms, after 0xED surrogates, and after 0xF4 values above 0x10FFFF.
    unsigned char lower = 0x80, upper = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) { need = 1; cp = b & 0x1F; }
    else if (b == 0xE0) { need = 2; cp = b & 0x0F; lower = 0xA0; }
    else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) { need = 2; cp = b & 0x0F; }
    else if (b == 0xED) { need = 2; cp = b & 0x0F; upper = 0x9F; }  // no surrogates
    else if (b == 0xF0) { need = 3; cp = b & 0x07; lower = 0x90; }
    else if (b >= 0xF1 && b <= 0xF3) { need = 3; cp = b & 0x07; }
    else if (b == 0xF4) { need = 3; cp = b & 0x07; upper = 0x8F; }
    else {
      // 0x80 to 0xC1 and 0xF5 to 0xFF cannot begin a character; each such byte gives one
      // replacement of its own.
      out.push_back(ReplacementChar);
      ++i;
      continue;
    }
    // The maximal valid prefix of a sequence is replaced by one U+FFFD.
    std::size_t j = i + 1;
    int got = 0;
    while (got < need && j < count && s[j] >= lower && s[j] <= upper) {
      cp = (cp << 6) | (s[j] & 0x3F);
      ++j;
      ++got;
      // The narrowed limits concern the second byte alone; later ones may use the full
      // continuation range.
      lower = 0x80;
      upper = 0xBF;
    }
    if (got == need) PushCodePoint(out, cp);
    else out.push_back(ReplacementChar);
    // Resumes at the byte that did not fit, not after it: E2 82 41 gives one replacement and then
    // "A". As j is at least i + 1, the loop moves on.
    i = j;
  }
  return out;
}

std::string EncodeUtf8(const char16_t* units, std::size_t count) {
  std::string out;
  if (units == nullptr) return out;
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    char32_t cp = units[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      // Joins a pair into one code point: 0xD83D and 0xDE00 give 0x1F600. A surrogate without its
      // partner is encoded as the replacement character.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = ReplacementChar;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::u16string Decode(const char* bytes, std::size_t count, GSCharCode code) {
  if (ResolveCharCode(code) == CC_Latin1) {
    std::u16string out;
    if (bytes == nullptr) return out;
    out.reserve(count);
    // Latin-1 bytes equal their code points; the cast keeps those from 0x80 up from being
    // sign-extended.
    for (std::size_t i = 0; i < count; ++i) out.push_back(static_cast<unsigned char>(bytes[i]));
    return out;
  }
  return DecodeUtf8(bytes, count);
}

std::string Encode(const char16_t* units, std::size_t count, GSCharCode code) {
  if (ResolveCharCode(code) == CC_Latin1) {
    std::string out;
    if (units == nullptr) return out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      char16_t u = units[i];
      if (u <= 0xFF) {
        out.push_back(static_cast<char>(u));
      } else {
        // A surrogate pair is one character: one "?".
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) ++i;
        out.push_back('?');
      }
    }
    return out;
  }
  return EncodeUtf8(units, count);
}

std::size_t CutPoint(const char* bytes, std::size_t count, std::size_t maxBytes, GSCharCode code) {
  // Must come first: past this test maxBytes is below count, so s[cut] can be read.
  if (maxBytes >= count) return count;
  if (ResolveCharCode(code) == CC_Latin1) return maxBytes;
  // Step back over continuation bytes to the start of the character at the cut.
  std::size_t cut = maxBytes;
  // A UTF-8 character has at most three continuation bytes, so three steps back are enough to
  // reach its first byte. If that byte is not found, the text is not valid UTF-8 there and the
  // limit itself is used.
  const auto* s = reinterpret_cast<const unsigned char*>(bytes);
  while (cut > 0 && (s[cut] & 0xC0) == 0x80 && maxBytes - cut < 3) --cut;
  if ((s[cut] & 0xC0) == 0x80) return maxBytes;  // not a character boundary anywhere near: cut bytes
  return cut;
}

}  // namespace fwinternal
