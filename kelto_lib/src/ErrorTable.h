// The table of the host's error codes that have a name and a description of
// their own: every host API code ("APIERR_...") and the seven file-layer codes
// 0x81010100 to 0x81010106. One table serves the helper library's names and
// the add-on's messages.
#pragma once
#include <cstdint>

namespace kelto {

struct ErrorRow {
  std::uint32_t code;
  const char* name;    // static text
  const char* detail;  // static UTF-8 text
};

// The row of the code, or null when the code has none.
const ErrorRow* FindErrorRow(int code);

}  // namespace kelto
