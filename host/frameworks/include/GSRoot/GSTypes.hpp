// Basic types of the host frameworks.
#pragma once
#include <cstddef>
#include <cstdint>

using Int8 = std::int8_t;
using UInt8 = std::uint8_t;
using Int16 = std::int16_t;
using UInt16 = std::uint16_t;
using Int32 = std::int32_t;
using UInt32 = std::uint32_t;
using Int64 = std::int64_t;
using UInt64 = std::uint64_t;
using USize = UInt32;
using GSSize = Int32;
using GSErrCode = Int32;
using GSFlags = UInt32;
using GSPtr = char*;
using GSConstPtr = const char*;
using GSHandle = char**;
using GSConstHandle = const char* const*;

constexpr GSErrCode NoError = 0;

// Character codes for conversions between bytes and UniString.
// CC_Default is the host's default code, which the host installs (UTF-8 here).
enum GSCharCode : Int32 {
  CC_Default = 0,
  CC_UTF8 = 1,
  CC_Latin1 = 2
};

namespace GS {
using Int8 = ::Int8;
using UInt8 = ::UInt8;
using Int16 = ::Int16;
using UInt16 = ::UInt16;
using Int32 = ::Int32;
using UInt32 = ::UInt32;
using Int64 = ::Int64;
using UInt64 = ::UInt64;
using USize = ::USize;
using uchar_t = char16_t;  // one UTF-16 unit
constexpr USize MaxUSize = 0xFFFFFFFFu;
}  // namespace GS
