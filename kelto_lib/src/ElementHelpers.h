// Accessors of the element type and the variation of host element records, in
// one place, so that code built on them does not depend on where a host API
// generation keeps these fields.
#pragma once
#include "ACAPinc.h"

namespace kelto {
namespace ElementHelpers {

API_ElemTypeID GetTypeId(const API_Element& element);
API_ElemTypeID GetTypeId(const API_Elem_Head& head);
API_ElemTypeID GetTypeId(const API_ParamOwnerType& owner);
API_ElemTypeID GetTypeId(const API_PrimElemRef& ref);

// Writes the type into the record's header and changes nothing else. Callers
// clear the record, set the type, then ask the host for the type's defaults.
void SetTypeId(API_Element& element, API_ElemTypeID typeId);
void SetTypeId(API_Elem_Head& head, API_ElemTypeID typeId);
void SetTypeId(API_ParamOwnerType& owner, API_ElemTypeID typeId);
void SetTypeId(API_PrimElemRef& ref, API_ElemTypeID typeId);

API_ElemVariationID GetVariationId(const API_Element& element);
API_ElemVariationID GetVariationId(const API_Elem_Head& head);
void SetVariationId(API_Element& element, API_ElemVariationID variationId);
void SetVariationId(API_Elem_Head& head, API_ElemVariationID variationId);

// The element type that the record keeps in its first field after the header.
API_ElemTypeID GetSectTypeId(const API_Element& element);
void SetSectTypeId(API_Element& element, API_ElemTypeID typeId);

}  // namespace ElementHelpers
}  // namespace kelto
