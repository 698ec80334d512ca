// What DG reads from the resource modules.
#pragma once
#include <nlohmann/json.hpp>
#include "RS/RS.hpp"

namespace fwinternal {

// A copy of the dialog's entry of the "dialogs" table; false when the module
// is not open or has no such dialog.
bool FindDialog(GSResModule module, Int32 dialogId, nlohmann::json* dialog);

}  // namespace fwinternal
