// Helpers around host records and requests: accessors of object settings and
// element search records, error names, element type lookups, attribute
// deletion, GUID handles, report output and the object settings dialog.
#pragma once
#include <memory>
#include "ACAPinc.h"
#include "ObjectData.h"

namespace kelto {

API_ElemTypeID GetObjectSettingsTypeId(const API_ObjectSettingsPars& settings);
void SetObjectSettingsTypeId(API_ObjectSettingsPars& settings, API_ElemTypeID typeId);
API_ElemVariationID GetObjectSettingsVariationId(const API_ObjectSettingsPars& settings);
void SetObjectSettingsVariationId(API_ObjectSettingsPars& settings, API_ElemVariationID variationId);

API_ElemTypeID GetSearchTypeId(const API_ElemSearchPars& search);
void SetSearchTypeId(API_ElemSearchPars& search, API_ElemTypeID typeId);

// The host API code's name ("APIERR_BADPARS"); "???" for a code that is no
// host API code of the name table (file-layer codes included).
const char* ErrToString(int code);

// The element type of a selection neighbour; API_ZombieElemID (0) when the host refuses it.
API_ElemTypeID Neig_To_ElemID(API_NeigID neig);
// The element type's name; empty when the host refuses it.
GS::UniString ElemID_To_Name(API_ElemTypeID typeId);

// The text into the host's report window, with an alert.
void WriteReport_utf8_Alert(const GS::UniString& text);

GSErrCode Attribute_Delete(const API_Attr_Head& head);
// Deletes the attributes of head.typeID whose indexes the list holds; the list ends with a 0.
GSErrCode Attribute_DeleteMore(const API_Attr_Head& head, const int* indexes);

// The owner of a host handle of `count` records (cleared). Its error code is 0
// when the handle could be made.
template <typename T>
class ACDoublePtrGuidRaii {
public:
  explicit ACDoublePtrGuidRaii(unsigned int count) : count_(count)
  {
    const UInt64 bytes = static_cast<UInt64>(count) * sizeof(T);
    if (bytes > 0x7FFFFFFFu) {
      error_ = APIERR_MEMFULL;
      return;
    }
    handle_ = reinterpret_cast<T**>(BMAllocateHandle(static_cast<GSSize>(bytes), ALLOCATE_CLEAR, 0));
    if (handle_ == nullptr)
      error_ = BMError() != NoError ? BMError() : APIERR_MEMFULL;
  }
  ~ACDoublePtrGuidRaii()
  {
    GSHandle handle = reinterpret_cast<GSHandle>(handle_);
    BMKillHandle(&handle);
  }
  ACDoublePtrGuidRaii(const ACDoublePtrGuidRaii&) = delete;
  ACDoublePtrGuidRaii& operator=(const ACDoublePtrGuidRaii&) = delete;

  int GetError() const { return error_; }
  unsigned int GetCount() const { return count_; }
  T** GetHandle() const { return handle_; }

  // Copies the first GUIDs of the list into the records (at most as many as
  // there are records); nothing when the error code is not 0.
  void fill(const GS::Array<API_Guid>& guids);

private:
  int error_ = NoError;
  unsigned int count_ = 0;
  T** handle_ = nullptr;
};

// Into each header's GUID, with the header's element type set to 0.
template <>
void ACDoublePtrGuidRaii<API_Elem_Head>::fill(const GS::Array<API_Guid>& guids);
template <>
void ACDoublePtrGuidRaii<API_Guid>::fill(const GS::Array<API_Guid>& guids);

// Lets the user set up an object of the named library part in the host's object
// settings dialog. Throws std::logic_error("The process is interrupted!") when
// the user cancels, and, with `complexOnly`, std::logic_error("Please use the
// complex element!") when another part was chosen; std::runtime_error when the
// host gives no object defaults.
std::shared_ptr<ObjectData> OpenLibpartBroswer(const char* libPartName, bool complexOnly);

}  // namespace kelto
