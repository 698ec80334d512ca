// GSRoot constants.
#include "GSRoot/GSRoot.hpp"

namespace GS {
const char* const EOL = "\n";
}  // namespace GS
