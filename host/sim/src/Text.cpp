/*
 * Converts between the fixed-size character fields of host records and std::string, and turns
 * codes, GUIDs and numbers into text. The field readers stop at the first zero or at the capacity,
 * so a completely full field is readable too; the writers cut to fit. FourCCFromText and
 * GuidFromText parse what FourCCText and GuidText print and report failure by returning false. The
 * only state kept between calls is the random generator inside NewGuid.
 */
#include "Text.hpp"

#include <charconv>
#include <cstdio>
#include <random>

namespace hostsim {

std::string Utf16FieldToUtf8(const GS::uchar_t* field, std::size_t capacity)
{
  std::size_t length = 0;
  while (length < capacity && field[length] != 0) ++length;
  return GS::UniString(field, static_cast<USize>(length)).ToUtf8();
}

void Utf8ToUtf16Field(const std::string& text, GS::uchar_t* field, std::size_t capacity)
{
  // Also keeps capacity - 1 below from wrapping round to a huge length.
  if (capacity == 0) return;
  GS::UniString uni = GS::UniString::FromUtf8(text);
  // Keeps one unit for the terminator: "abcde" into a field of 4 becomes "abc" and a 0.
  std::size_t length = std::min<std::size_t>(uni.GetLength(), capacity - 1);
  const GS::uchar_t* units = uni.ToUStr();
  for (std::size_t i = 0; i < length; ++i) field[i] = units[i];
  // Clears the whole rest, so no units of a longer earlier text stay behind the terminator.
  for (std::size_t i = length; i < capacity; ++i) field[i] = 0;
}

std::string CharFieldToString(const char* field, std::size_t capacity)
{
  std::size_t length = 0;
  while (length < capacity && field[length] != '\0') ++length;
  return std::string(field, length);
}

void StringToCharField(const std::string& text, char* field, std::size_t capacity)
{
  if (capacity == 0) return;
  CHTruncate(text.c_str(), field, static_cast<Int32>(capacity));
}

std::string FourCCText(Int32 code)
{
  std::string text(4, ' ');
  UInt32 value = static_cast<UInt32>(code);
  for (int i = 0; i < 4; ++i) {
    // Takes the highest byte first: 0x33445343 gives 0x33, 0x44, 0x53, 0x43, which is "3DSC".
    // Bytes outside printable ASCII become '?', so such a code does not survive the way back.
    char c = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
    text[i] = (c >= 0x20 && c < 0x7F) ? c : '?';
  }
  return text;
}

bool FourCCFromText(const std::string& text, Int32* code)
{
  if (text.size() != 4) return false;
  UInt32 value = 0;
  // The cast to UInt8 stops a negative char from sign-extending over the bytes already shifted in.
  for (char c : text) value = (value << 8) | static_cast<UInt8>(c);
  *code = static_cast<Int32>(value);
  return true;
}

std::string CodeText(GSErrCode code)
{
  char text[32];
  std::snprintf(text, sizeof text, "%d (0x%08X)", static_cast<int>(code), static_cast<unsigned>(code));
  return text;
}

std::string GuidText(const API_Guid& g)
{
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.time_low, g.time_mid,
                g.time_hi_and_version, g.clock_seq_hi_and_reserved, g.clock_seq_low, g.node[0], g.node[1], g.node[2],
                g.node[3], g.node[4], g.node[5]);
  return text;
}

bool GuidFromText(const std::string& text, API_Guid* guid)
{
  // Parsed aside first, so *guid is written only when all eleven fields were read.
  unsigned v[11];
  if (std::sscanf(text.c_str(), "{%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x}", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                  &v[6], &v[7], &v[8], &v[9], &v[10]) != 11)
    return false;
  guid->time_low = v[0];
  guid->time_mid = static_cast<UInt16>(v[1]);
  guid->time_hi_and_version = static_cast<UInt16>(v[2]);
  guid->clock_seq_hi_and_reserved = static_cast<UInt8>(v[3]);
  guid->clock_seq_low = static_cast<UInt8>(v[4]);
  for (int i = 0; i < 6; ++i) guid->node[i] = static_cast<UInt8>(v[5 + i]);
  return true;
}

API_Guid NewGuid()
{
  // Seeded once, at the first call; later calls continue the same sequence.
  static std::mt19937_64 generator{std::random_device{}()};
  UInt64 a = generator();
  UInt64 b = generator();
  API_Guid g;
  g.time_low = static_cast<UInt32>(a);
  g.time_mid = static_cast<UInt16>(a >> 32);
  // Sets the top four bits to 4, the version of a random GUID; the next field gets the variant
  // bits 10.
  g.time_hi_and_version = static_cast<UInt16>(((a >> 48) & 0x0FFF) | 0x4000);
  g.clock_seq_hi_and_reserved = static_cast<UInt8>((b & 0x3F) | 0x80);
  g.clock_seq_low = static_cast<UInt8>(b >> 8);
  for (int i = 0; i < 6; ++i) g.node[i] = static_cast<UInt8>(b >> (16 + 8 * i));
  return g;
}

std::string NumberText(double value)
{
  char text[64];
  // Gives the shortest digits that read back as the same double (0.1 gives "0.1") and no
  // terminator, hence the end pointer.
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace hostsim
