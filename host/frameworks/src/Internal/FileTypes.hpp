// The file types that the host registers itself.
#pragma once
#include "FTM/FileTypeManager.hpp"

namespace fwinternal {

enum class BuiltInType { Png, Jpeg, Gif };
FTM::TypeID BuiltInTypeId(BuiltInType type);

}  // namespace fwinternal
