// The record accessors write exactly their field, and ErrToString names the
// host API codes as the error-name table does, with its three differences.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ACUtils.h"
#include "ElementHelpers.h"
#include "GSErrorCodes.h"
#include "ToolboxHelpers.h"

namespace {

using namespace kelto;

// True when every byte of the record is 0 once the field is cleared again.
template <typename Record, typename Field>
bool OnlyFieldSet(Record record, Field Record::*field)
{
  // The record comes in by value, so only a copy loses the field and the caller's record keeps it.
  // The result is also true for a field that was never set, which is why each use follows a check
  // of the getter.
  std::memset(&(record.*field), 0, sizeof(Field));
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&record);
  // The loop covers the whole size, padding included, so the caller has to start from a record
  // that is zero throughout.
  for (std::size_t i = 0; i < sizeof record; ++i)
    if (bytes[i] != 0)
      return false;
  return true;
}

// A record cleared by its size: {} may clear no more than the header.
API_Element Cleared()
{
  API_Element element;
  std::memset(&element, 0, sizeof element);
  return element;
}

TEST(RecordAccessors, SettersWriteOnlyTheirField)
{
  API_Element element = Cleared();
  ElementHelpers::SetTypeId(element, API_MeshID);
  EXPECT_EQ(ElementHelpers::GetTypeId(element), API_MeshID);
  // Nothing has written these two fields yet, so the getters read zero bytes, and both constants
  // must have the value 0.
  EXPECT_EQ(ElementHelpers::GetVariationId(element), APIVarId_Generic);
  EXPECT_EQ(ElementHelpers::GetSectTypeId(element), API_ZombieElemID);
  // The expected record is built by assigning the raw field, bypassing the setter. Comparing all
  // bytes then catches a stray write anywhere in the element, also beyond the header.
  API_Element cleared = Cleared();
  cleared.header.typeID = API_MeshID;
  EXPECT_EQ(std::memcmp(&element, &cleared, sizeof element), 0);

  element = Cleared();
  ElementHelpers::SetVariationId(element, APIVarId_Object);
  // Both setters work on one record, so the second must leave the first one's value alone.
  ElementHelpers::SetSectTypeId(element, API_ObjectID);
  EXPECT_EQ(ElementHelpers::GetVariationId(element), APIVarId_Object);
  EXPECT_EQ(ElementHelpers::GetSectTypeId(element), API_ObjectID);
  EXPECT_EQ(element.mesh.sectType, API_ObjectID);  // the same field in every record
  cleared = Cleared();
  cleared.header.variationID = APIVarId_Object;
  cleared.object.sectType = API_ObjectID;
  EXPECT_EQ(std::memcmp(&element, &cleared, sizeof element), 0);

  API_Elem_Head head = {};
  ElementHelpers::SetTypeId(head, API_TextID);
  EXPECT_EQ(ElementHelpers::GetTypeId(head), API_TextID);
  EXPECT_TRUE(OnlyFieldSet(head, &API_Elem_Head::typeID));
  // OnlyFieldSet clears a single field, so a type left over from the step above would make the
  // next check fail.
  head = {};
  ElementHelpers::SetVariationId(head, APIVarId_Light);
  EXPECT_EQ(ElementHelpers::GetVariationId(head), APIVarId_Light);
  EXPECT_TRUE(OnlyFieldSet(head, &API_Elem_Head::variationID));

  API_ParamOwnerType owner = {};
  ElementHelpers::SetTypeId(owner, API_ObjectID);
  EXPECT_EQ(ElementHelpers::GetTypeId(owner), API_ObjectID);
  EXPECT_TRUE(OnlyFieldSet(owner, &API_ParamOwnerType::typeID));

  API_PrimElemRef ref = {};
  ElementHelpers::SetTypeId(ref, API_ArcID);
  EXPECT_EQ(ElementHelpers::GetTypeId(ref), API_ArcID);
  EXPECT_TRUE(OnlyFieldSet(ref, &API_PrimElemRef::typeID));

  API_ToolBoxItem tool = {};
  ToolboxHelpers::SetTypeId(tool, API_ObjectID);
  EXPECT_EQ(ToolboxHelpers::GetTypeId(tool), API_ObjectID);
  EXPECT_TRUE(OnlyFieldSet(tool, &API_ToolBoxItem::typeID));
  tool = {};
  ToolboxHelpers::SetVariationId(tool, APIVarId_Custom);
  EXPECT_EQ(ToolboxHelpers::GetVariationId(tool), APIVarId_Custom);
  EXPECT_TRUE(OnlyFieldSet(tool, &API_ToolBoxItem::variationID));

  API_ObjectSettingsPars settings = {};
  SetObjectSettingsTypeId(settings, API_ObjectID);
  EXPECT_EQ(GetObjectSettingsTypeId(settings), API_ObjectID);
  EXPECT_TRUE(OnlyFieldSet(settings, &API_ObjectSettingsPars::typeID));
  settings = {};
  SetObjectSettingsVariationId(settings, APIVarId_Object);
  EXPECT_EQ(GetObjectSettingsVariationId(settings), APIVarId_Object);
  EXPECT_TRUE(OnlyFieldSet(settings, &API_ObjectSettingsPars::variationID));

  API_ElemSearchPars search = {};
  SetSearchTypeId(search, API_LineID);
  EXPECT_EQ(GetSearchTypeId(search), API_LineID);
  EXPECT_TRUE(OnlyFieldSet(search, &API_ElemSearchPars::typeID));
}

TEST(ErrToString, NamesHostApiCodesAsTheNameTableWithThreeDifferences)
{
  EXPECT_STREQ(ErrToString(APIERR_BADPARS), "APIERR_BADPARS");
  EXPECT_STREQ(ErrToString(APIERR_NOSEL), "APIERR_NOSEL - The selection was empty!");
  // The name table knows this code, but ErrToString treats it as unknown. The loop below therefore
  // has to skip it, as it skips APIERR_NOSEL with its longer text.
  EXPECT_STREQ(ErrToString(APIERR_BADCLASSIFICATIONFORATTR), "???");
  EXPECT_STREQ(GetGSErrName(APIERR_BADCLASSIFICATIONFORATTR), "APIERR_BADCLASSIFICATIONFORATTR");
  for (int code : {0, 1, -1, static_cast<int>(0x81010100), static_cast<int>(0x81010000), static_cast<int>(0x81010905),
                   static_cast<int>(0x810600D4)})
    EXPECT_STREQ(ErrToString(code), "???") << code;

  // Every other host API code gives the table's name.
  int named = 0;
  // The counter is unsigned because these values exceed the largest int; the cast below turns them
  // into the negative codes that the functions take. The range holds 0x400, or 1024, codes.
  for (UInt32 u = 0x81060000u; u < 0x81060400u; ++u) {
    const int code = static_cast<int>(u);
    if (code == APIERR_NOSEL || code == APIERR_BADCLASSIFICATIONFORATTR)
      continue;
    const std::string name = GetGSErrName(code);
    if (name.rfind("APIERR_", 0) == 0) {
      EXPECT_EQ(ErrToString(code), name);
      ++named;
    } else {
      EXPECT_STREQ(ErrToString(code), "???") << code;
    }
  }
  // Without the count the loop would also pass if the table named nothing. The two skipped codes
  // are not in it, and naming a further code in this range changes the number.
  EXPECT_EQ(named, 72);
}

}  // namespace
