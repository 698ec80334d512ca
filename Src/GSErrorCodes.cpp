/*
 * Turns a numeric error code into a fixed name and detail text. A code found in the error table
 * gets its own row; otherwise its upper 24 bits select a general class, or the unknown row if none
 * fits.
 */
#include "GSErrorCodes.h"

#include <cstdint>

#include "ErrorTable.h"

namespace {

struct ClassRow {
  const char* name;
  const char* detail;
};

// File-layer classes 0x810100xx to 0x810108xx.
const ClassRow kClasses[] = {
  {"LocationErrors", "Unknown LocationErrors"},
  {"FileErrors", "Unknown FileErrors"},
  {"FolderErrors", "Unknown FolderErrors"},
  {"FileSystemErrors", "Unknown FileSystemErrors"},
  {"TreeEnumeratorErrors", "Unknown TreeEnumeratorErrors"},
  {"RelativeLocationErrors", "Unknown RelativeLocationErrors"},
  {"TypeErrors", "Unknown TypeErrors"},
  {"URLErrors", "Unknown URLErrors"},
  {"ZipErrors", "Unknown ZipErrors"},
};

const ClassRow kCodeChannel = {"CodeChannelErrors", "Unknown CodeChannelErrors"};
const ClassRow kUnknown = {"UNKNOWN???", "This error code is not in the collection"};

ClassRow Lookup(int code)
{
  const std::uint32_t u = static_cast<std::uint32_t>(code);
  if (const kelto::ErrorRow* row = kelto::FindErrorRow(code))
    return ClassRow{row->name, row->detail};
  // For 0x81010203 this is 0x200, which selects row 2, FolderErrors. A code below the base wraps
  // round to a large unsigned value, so the single comparison covers both ends.
  const std::uint32_t r = (u & ~0xFFu) - 0x81010000u;
  if (r < 0x900u)
    return kClasses[r / 0x100u];
  if ((u & ~0xFFu) == 0x81010900u)
    return kCodeChannel;
  return kUnknown;
}

}  // namespace

const char* GetGSErrName(int code)
{
  return Lookup(code).name;
}

const char* GetGSErrDetail(int code)
{
  return Lookup(code).detail;
}
