/*
 * Turns bytes into hexadecimal text and back, one byte per pair of digits. Both directions write
 * straight into the caller's buffer, and decoding stops at the first bad pair.
 */
#include "StrConvert.h"

namespace {

int DigitValue(char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

}  // namespace

void utf8_to_base16(const char* input, char* output)
{
  static const char kDigits[] = "0123456789ABCDEF";
  for (const unsigned char* in = reinterpret_cast<const unsigned char*>(input); *in != 0; ++in) {
    *output++ = kDigits[*in >> 4];
    *output++ = kDigits[*in & 0x0F];
  }
  *output = '\0';
}

void base16_to_utf8(const char* input, char* output)
{
  char* const start = output;
  for (const char* in = input; *in != '\0'; in += 2) {
    const int high = DigitValue(in[0]);
    // For "4" the second character is the terminator, so the pair fails before `in += 2` could
    // step past it.
    const int low = in[1] != '\0' ? DigitValue(in[1]) : -1;
    const int byte = high < 0 || low < 0 ? 0 : high * 16 + low;
    // A damaged value names no folder at all rather than a wrong one.
    if (byte == 0) {
      *start = '\0';
      return;
    }
    *output++ = static_cast<char>(byte);
  }
  *output = '\0';
}
