// Accessors of a toolbox item's element type and variation.
#pragma once
#include "ACAPinc.h"

namespace kelto {
namespace ToolboxHelpers {

API_ElemTypeID GetTypeId(const API_ToolBoxItem& item);
void SetTypeId(API_ToolBoxItem& item, API_ElemTypeID typeId);
API_ElemVariationID GetVariationId(const API_ToolBoxItem& item);
void SetVariationId(API_ToolBoxItem& item, API_ElemVariationID variationId);

}  // namespace ToolboxHelpers
}  // namespace kelto
