// Basic types of the host API: generation switches, four-character codes,
// coordinates, boxes and GUIDs.
#pragma once
#include <cstdint>
#include <cstring>
#include "GSRoot/GSRoot.hpp"

// The add-on is built once per host generation (AC_GENERATION = 24, 25 or 26).
// A unit that sees no generation (the simulated host, the kit's own sources)
// sees the declarations of every generation.
#if defined(DEVKIT_ALL_GENERATIONS) || !defined(AC_GENERATION)
#define DEVKIT_GEN24 1
#define DEVKIT_GEN25 1
#define DEVKIT_GEN26 1
#else
#define DEVKIT_GEN24 (AC_GENERATION == 24)
#define DEVKIT_GEN25 (AC_GENERATION == 25)
#define DEVKIT_GEN26 (AC_GENERATION == 26)
#endif

// What differs between the generations:
//   'GPLA' / 'CPLA' and API_PlaceInfo alone (24); 'GGEO' / 'SGEO' with API_GeoLocation (25, 26);
//   'NTOE' / 'GETN' and ACAPI_Attribute_DeleteMore with an index list (24, 25);
//   ACAPI_Goodies_NeigIDToElemType, ACAPI_Goodies_GetElemTypeName and
//   ACAPI_Attribute_DeleteMore with an array of indexes (26).
#define DEVKIT_HAS_PLACE_REQUESTS DEVKIT_GEN24
#define DEVKIT_HAS_GEO_REQUESTS (DEVKIT_GEN25 || DEVKIT_GEN26)
#define DEVKIT_HAS_NEIG_REQUESTS (DEVKIT_GEN24 || DEVKIT_GEN25)
#define DEVKIT_HAS_DEDICATED_GOODIES DEVKIT_GEN26

// A four-character code: the 32-bit value whose bytes, most significant first,
// spell the text ('GLIB' = 0x474C4942). Written through this function because a
// multi-character literal draws a warning from some compilers.
constexpr Int32 APIFourCC(const char (&code)[5])
{
  return static_cast<Int32>((static_cast<UInt32>(static_cast<UInt8>(code[0])) << 24) |
                            (static_cast<UInt32>(static_cast<UInt8>(code[1])) << 16) |
                            (static_cast<UInt32>(static_cast<UInt8>(code[2])) << 8) |
                            static_cast<UInt32>(static_cast<UInt8>(code[3])));
}

constexpr Int32 API_NameLen = 32;          // 8-bit names of parameters, with the terminator
constexpr Int32 API_UniLongNameLen = 256;  // UTF-16 names (documentation names), with the terminator
constexpr Int32 API_AttrNameLen = 256;     // 8-bit attribute names, with the terminator (at most 255 bytes)
constexpr Int32 API_UnIDLen = 128;         // unique id texts of library parts, with the terminator

// Lengths are metres, angles radians.
struct API_Coord {
  double x;
  double y;
};

struct API_Coord3D {
  double x;
  double y;
  double z;
};

struct API_Box3D {
  double xMin;
  double yMin;
  double zMin;
  double xMax;
  double yMax;
  double zMax;
};

// Colour components from 0.0 to 1.0.
struct API_RGBColor {
  double f_red;
  double f_green;
  double f_blue;
};

struct API_Guid {
  UInt32 time_low;
  UInt16 time_mid;
  UInt16 time_hi_and_version;
  UInt8 clock_seq_hi_and_reserved;
  UInt8 clock_seq_low;
  UInt8 node[6];
};

inline bool operator==(const API_Guid& a, const API_Guid& b) { return std::memcmp(&a, &b, sizeof(API_Guid)) == 0; }
inline bool operator!=(const API_Guid& a, const API_Guid& b) { return !(a == b); }
constexpr API_Guid APINULLGuid = {0, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0}};
