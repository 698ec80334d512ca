// GSRoot: basic types, texts, arrays, memory and text helpers.
#pragma once
#include "GSRoot/GSTypes.hpp"
#include "GSRoot/UniString.hpp"
#include "GSRoot/Array.hpp"
#include "GSRoot/BM.hpp"
#include "GSRoot/CH.hpp"
#include "RS/RS.hpp"

namespace GS {
// The host's end-of-line text, appended to generated script rows: "\n" (LF),
// the line end of the file systems this host runs on.
extern const char* const EOL;
}  // namespace GS
