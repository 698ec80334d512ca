/*
 * Wraps host requests and record fields for the rest of the library. Where devkit generations
 * differ, the preprocessor picks the call and the wrapper's signature stays the same. Lookups turn
 * a host refusal into a neutral value, the attribute functions pass the host's error code on, and
 * OpenLibpartBroswer throws. That function is the longest path: it finds the library part, makes
 * it the object default, activates the object tool and then opens the settings dialog, in that
 * order.
 */
#include "ACUtils.h"

#include <cstring>
#include <stdexcept>

#include "ElementHelpers.h"
#include "ErrorTable.h"
#include "ToolboxHelpers.h"

namespace kelto {

API_ElemTypeID GetObjectSettingsTypeId(const API_ObjectSettingsPars& settings) { return settings.typeID; }
void SetObjectSettingsTypeId(API_ObjectSettingsPars& settings, API_ElemTypeID typeId) { settings.typeID = typeId; }
API_ElemVariationID GetObjectSettingsVariationId(const API_ObjectSettingsPars& settings) { return settings.variationID; }
void SetObjectSettingsVariationId(API_ObjectSettingsPars& settings, API_ElemVariationID variationId)
{
  settings.variationID = variationId;
}

API_ElemTypeID GetSearchTypeId(const API_ElemSearchPars& search) { return search.typeID; }
void SetSearchTypeId(API_ElemSearchPars& search, API_ElemTypeID typeId) { search.typeID = typeId; }

const char* ErrToString(int code)
{
  // Answered ahead of the table, because this text carries a message as well as the name.
  if (code == APIERR_NOSEL)
    return "APIERR_NOSEL - The selection was empty!";
  if (code == APIERR_BADCLASSIFICATIONFORATTR)
    return "???";
  const ErrorRow* row = FindErrorRow(code);
  return row != nullptr && std::strncmp(row->name, "APIERR_", 7) == 0 ? row->name : "???";
}

API_ElemTypeID Neig_To_ElemID(API_NeigID neig)
{
  API_ElemTypeID typeId = API_ZombieElemID;
#if DEVKIT_HAS_DEDICATED_GOODIES
  if (ACAPI_Goodies_NeigIDToElemType(neig, typeId) != NoError)
    return API_ZombieElemID;
#else
  if (ACAPI_Goodies(APIAny_NeigIDToElemTypeID, &neig, &typeId) != NoError)
    return API_ZombieElemID;
#endif
  return typeId;
}

GS::UniString ElemID_To_Name(API_ElemTypeID typeId)
{
  GS::UniString name;
#if DEVKIT_HAS_DEDICATED_GOODIES
  if (ACAPI_Goodies_GetElemTypeName(typeId, name) != NoError)
    return GS::UniString();
#else
  if (ACAPI_Goodies(APIAny_GetElemTypeNameID, &typeId, &name) != NoError)
    return GS::UniString();
#endif
  return name;
}

void WriteReport_utf8_Alert(const GS::UniString& text)
{
  // The text goes in as an argument, not as the format, so a percent sign in it is printed as it
  // is.
  ACAPI_WriteReport("%s", true, text.ToCStr(CC_UTF8).Get());
}

GSErrCode Attribute_Delete(const API_Attr_Head& head)
{
  return ACAPI_Attribute_Delete(&head);
}

GSErrCode Attribute_DeleteMore(const API_Attr_Head& head, const int* indexes)
{
#if DEVKIT_GEN26
  GS::Array<API_AttributeIndex> list;
  // Stops at the first 0 without copying it: 4, 7, 0 gives a list of two. The list must have that
  // 0, or the loop runs past its end.
  for (const int* index = indexes; *index != 0; ++index)
    list.Push(*index);
  return ACAPI_Attribute_DeleteMore(head.typeID, list);
#else
  return ACAPI_Attribute_DeleteMore(&head, indexes);
#endif
}

template <>
void ACDoublePtrGuidRaii<API_Elem_Head>::fill(const GS::Array<API_Guid>& guids)
{
  if (error_ != NoError || handle_ == nullptr)
    return;
  // The smaller count wins: five GUIDs into three records fill three; two GUIDs leave the third
  // record as the constructor cleared it.
  const unsigned int n = count_ < guids.GetSize() ? count_ : guids.GetSize();
  for (unsigned int i = 0; i < n; ++i) {
    (*handle_)[i].guid = guids[i];
    (*handle_)[i].typeID = API_ZombieElemID;
  }
}

template <>
void ACDoublePtrGuidRaii<API_Guid>::fill(const GS::Array<API_Guid>& guids)
{
  if (error_ != NoError || handle_ == nullptr)
    return;
  const unsigned int n = count_ < guids.GetSize() ? count_ : guids.GetSize();
  for (unsigned int i = 0; i < n; ++i)
    (*handle_)[i] = guids[i];
}

namespace {

void SetDocuName(GS::uchar_t (&field)[API_UniLongNameLen], const char* name)
{
  const GS::UniString text(name);
  // Copies at most API_UniLongNameLen - 1 units. A name that long gets no terminator from the
  // copy, so the next line sets it.
  GS::ucsncpy(field, text.ToUStr(), API_UniLongNameLen - 1);
  field[API_UniLongNameLen - 1] = 0;
}

}  // namespace

std::shared_ptr<ObjectData> OpenLibpartBroswer(const char* libPartName, bool complexOnly)
{
  API_LibPart libPart = {};
  SetDocuName(libPart.docu_UName, libPartName);
  ACAPI_LibPart_Search(&libPart);
  delete libPart.location;  // the search hands out a location of its own
  libPart.location = nullptr;

  API_Element element;
  std::memset(&element, 0, sizeof element);  // the whole record: {} may clear only the header
  ElementHelpers::SetTypeId(element, API_ObjectID);
  if (ACAPI_Element_GetDefaults(&element, nullptr) != NoError)
    throw std::runtime_error("The object defaults are not available!");

  {
    double a = 0.0;
    double b = 0.0;
    Int32 addParNum = 0;
    API_AddParType** addPars = nullptr;
    ACAPI_LibPart_GetParams(libPart.index, &a, &b, &addParNum, &addPars);
    const KT_AddParT params(addPars);

    // The part and its default sizes go into the object defaults before the dialog opens.
    element.object.libInd = libPart.index;
    element.object.xRatio = a;
    element.object.yRatio = b;
    API_Element mask;
    // Starting from an empty mask, only the three fields set below are taken from element; the
    // parameters travel in the memo.
    ACAPI_ELEMENT_MASK_CLEAR(mask);
    ACAPI_ELEMENT_MASK_SET(mask, API_ObjectType, libInd);
    ACAPI_ELEMENT_MASK_SET(mask, API_ObjectType, xRatio);
    ACAPI_ELEMENT_MASK_SET(mask, API_ObjectType, yRatio);
    API_ElementMemo memo = {};
    memo.params = addPars;
    ACAPI_Element_ChangeDefaults(&element, &memo, &mask);
  }

  API_ToolBoxItem tool = {};
  ToolboxHelpers::SetTypeId(tool, API_ObjectID);
  ACAPI_Environment(APIEnv_SetToolBoxItemID, &tool);

  API_ObjectSettingsPars settings = {};
  SetObjectSettingsTypeId(settings, API_ObjectID);
  SetDocuName(settings.docu_UName, libPartName);
  // Any error from the dialog, not just a cancel, ends in this exception. The object defaults have
  // been changed by then and are not put back.
  if (ACAPI_Interface(APIIo_ObjectSettingsID, &settings) != NoError)
    throw std::logic_error("The process is interrupted!");
  std::shared_ptr<ObjectData> object = std::make_shared<ObjectData>(settings);
  // Compares the part the user left selected with the one found by name at the start.
  if (complexOnly && settings.libPart.index != libPart.index)
    throw std::logic_error("Please use the complex element!");
  return object;
}

}  // namespace kelto
