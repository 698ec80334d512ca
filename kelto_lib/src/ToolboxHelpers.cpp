/*
 * Gives toolbox items the same accessor names that ElementHelpers has for element records; each
 * function reads or writes one field, without any check.
 */
#include "ToolboxHelpers.h"

namespace kelto {
namespace ToolboxHelpers {

API_ElemTypeID GetTypeId(const API_ToolBoxItem& item) { return item.typeID; }
void SetTypeId(API_ToolBoxItem& item, API_ElemTypeID typeId) { item.typeID = typeId; }
API_ElemVariationID GetVariationId(const API_ToolBoxItem& item) { return item.variationID; }
void SetVariationId(API_ToolBoxItem& item, API_ElemVariationID variationId) { item.variationID = variationId; }

}  // namespace ToolboxHelpers
}  // namespace kelto
