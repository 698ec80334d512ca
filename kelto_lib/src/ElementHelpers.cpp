/*
 * Gives one overloaded name to each access of the element type or variation, whichever host record
 * holds it. For an API_Element the type and variation live in the header, while the section type
 * is a separate field in the per-type record behind it. The functions keep no state, check nothing
 * and do not call the host.
 */
#include "ElementHelpers.h"

namespace kelto {
namespace ElementHelpers {

API_ElemTypeID GetTypeId(const API_Element& element) { return element.header.typeID; }
API_ElemTypeID GetTypeId(const API_Elem_Head& head) { return head.typeID; }
API_ElemTypeID GetTypeId(const API_ParamOwnerType& owner) { return owner.typeID; }
API_ElemTypeID GetTypeId(const API_PrimElemRef& ref) { return ref.typeID; }

// Leaves sectType as it is; the two types are set independently.
void SetTypeId(API_Element& element, API_ElemTypeID typeId) { element.header.typeID = typeId; }
void SetTypeId(API_Elem_Head& head, API_ElemTypeID typeId) { head.typeID = typeId; }
void SetTypeId(API_ParamOwnerType& owner, API_ElemTypeID typeId) { owner.typeID = typeId; }
void SetTypeId(API_PrimElemRef& ref, API_ElemTypeID typeId) { ref.typeID = typeId; }

API_ElemVariationID GetVariationId(const API_Element& element) { return element.header.variationID; }
API_ElemVariationID GetVariationId(const API_Elem_Head& head) { return head.variationID; }
void SetVariationId(API_Element& element, API_ElemVariationID variationId) { element.header.variationID = variationId; }
void SetVariationId(API_Elem_Head& head, API_ElemVariationID variationId) { head.variationID = variationId; }

// Every per-type record starts with the header and then this field, so any
// member of the union reaches it.
API_ElemTypeID GetSectTypeId(const API_Element& element) { return element.object.sectType; }
// Written through the object member whatever the element's type is, relying on the shared layout
// described above.
void SetSectTypeId(API_Element& element, API_ElemTypeID typeId) { element.object.sectType = typeId; }

}  // namespace ElementHelpers
}  // namespace kelto
