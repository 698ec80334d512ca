// The helpers that ask the host: element type lookups, attribute deletion, the
// report, GUID handles, parameter owners and the object settings browser. The
// program is built for generations 24 and 26, whose hosts answer the lookups
// and the attribute lists through different requests.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "ACUtils.h"
#include "ElementHelpers.h"
#include "FrameworkHost/Services.hpp"
#include "TestHost.hpp"

namespace {

using namespace kelto;

// Runs the helpers against a simulated host and checks what they leave in it: deleted layers,
// alerts, object defaults and live handles. KeltoHost can add two small library parts and script
// the answer of the object settings dialog. Several tests are about ownership: library part
// parameters sit in a handle that ObjectData objects share through KT_AddParT, so the count of
// live handles taken before a call must be reached again when the last owner is gone, also after
// an exception.
class KeltoHost : public tolvane_test::TestHost {
protected:
  // Host indexes start at 1 and the stored list at 0. at() throws for an index beyond the list
  // instead of reading past its end.
  bool LayerDeleted(Int32 index) { return Project().attributes[API_LayerID].at(static_cast<std::size_t>(index - 1)).deleted; }

  // Two library parts of our own in a library folder added to the project.
  void AddParts()
  {
    // Each pair is a part's name and its size a, as the text that goes into the JSON; b is 0.25
    // for both.
    const char* parts[][2] = {{"Kelto Bench", "1.5"}, {"Kelto Chair", "0.5"}};
    for (const auto& part : parts) {
      std::string text = "HOSTSIM LIBRARY PART 1\n{\"name\":\"" + std::string(part[0]) +
                         "\",\"type\":4,\"ownUnID\":\"\",\"parentUnID\":\"\",\"isTemplate\":false,\"isPlaceable\":true}\n"
                         "SECTION PARD 0x50415244 0 - ended\n{\"a\":" +
                         part[1] + ",\"b\":0.25,\"parameters\":[{\"name\":\"ZZYZX\",\"type\":2,\"value\":2.0}]}\nEND SECTION\n";
      tolvane_test::WriteFile(Path("parts/") + part[0] + ".gsm", text);
    }
    IO::Location folder(Path("parts").c_str(), CC_UTF8);
    ASSERT_EQ(ACAPI_Environment(APIEnv_AddLibrariesID, &folder), NoError);
  }

  // Gives 0 for a name the host does not know, so a missing part fails a comparison and not a null
  // pointer access.
  Int32 PartIndex(const char* name)
  {
    const hostsim::LibPart* part = Host().FindLibPart(name);
    return part != nullptr ? part->index : 0;
  }

  // Scripts the dialog's next answer: {} accepts the part it was opened with, "libPart" chooses
  // another one, and null ends it without a choice.
  void Objects(const std::string& step) { Script(R"({"steps": [{"objectSettings": )" + step + "}]}"); }
};

TEST_F(KeltoHost, ElementTypesAndTheirNamesComeFromTheHost)
{
  EXPECT_EQ(Neig_To_ElemID(APINeig_Wall), API_WallID);
  EXPECT_EQ(Neig_To_ElemID(APINeig_Symb), API_ObjectID);
  EXPECT_EQ(Neig_To_ElemID(static_cast<API_NeigID>(99)), API_ZombieElemID);  // refused by the host

  EXPECT_FALSE(ElemID_To_Name(API_MeshID).IsEmpty());
  EXPECT_NE(ElemID_To_Name(API_MeshID), ElemID_To_Name(API_WallID));
  EXPECT_TRUE(ElemID_To_Name(static_cast<API_ElemTypeID>(99)).IsEmpty());
}

TEST_F(KeltoHost, AttributesAreDeletedOneByOneOrByAList)
{
  API_Attr_Head head = {};
  head.typeID = API_LayerID;
  head.index = 5;
  EXPECT_EQ(Attribute_Delete(head), NoError);
  EXPECT_TRUE(LayerDeleted(5));

  // The 0 ends the list and is not an index itself.
  const int indexes[] = {3, 4, 0};
  EXPECT_EQ(Attribute_DeleteMore(head, indexes), NoError);
  EXPECT_TRUE(LayerDeleted(3));
  EXPECT_TRUE(LayerDeleted(4));
  EXPECT_FALSE(LayerDeleted(2));

  const int refused[] = {1, 0};  // the host keeps its first layer
  EXPECT_EQ(Attribute_DeleteMore(head, refused), APIERR_REFUSEDCMD);
  EXPECT_FALSE(LayerDeleted(1));
}

TEST_F(KeltoHost, TheReportTextIsShownAsItIs)
{
  // Used as a format string, this text would make %s and %n reach for arguments that do not exist,
  // so it has to pass through as plain data.
  WriteReport_utf8_Alert(GS::UniString("100% sure: %s %n \xC3\xB8", CC_UTF8));
  EXPECT_EQ(Alerts(), (std::vector<std::string>{"100% sure: %s %n \xC3\xB8"}));
}

// Gives a different GUID for each small n. With n = 0 all fields would be zero, as in the null
// GUID.
API_Guid Guid(UInt32 n)
{
  API_Guid guid = {};
  guid.time_low = n;
  guid.node[5] = static_cast<UInt8>(n);
  return guid;
}

TEST(GuidHandles, FillCopiesTheGuidsIntoTheRecords)
{
  const GS::Array<API_Guid> guids = {Guid(1), Guid(2)};

  // Three records for two GUIDs, to see what happens to a record beyond the end of the list.
  ACDoublePtrGuidRaii<API_Elem_Head> heads(3);
  ASSERT_EQ(heads.GetError(), NoError);
  ASSERT_EQ(heads.GetCount(), 3u);
  // Marks each record beforehand. fill resets the whole record it writes to, so the wall type
  // survives only in the third.
  for (unsigned int i = 0; i < 3; ++i)
    (*heads.GetHandle())[i].typeID = API_WallID;
  heads.fill(guids);
  EXPECT_EQ((*heads.GetHandle())[0].guid, Guid(1));
  EXPECT_EQ((*heads.GetHandle())[1].guid, Guid(2));
  EXPECT_EQ((*heads.GetHandle())[0].typeID, API_ZombieElemID);
  EXPECT_EQ((*heads.GetHandle())[1].typeID, API_ZombieElemID);
  EXPECT_EQ((*heads.GetHandle())[2].typeID, API_WallID);  // no GUID for it in the list
  EXPECT_EQ((*heads.GetHandle())[2].guid, APINULLGuid);

  // Here the elements are GUIDs themselves and not records with a guid member; the type decides
  // how fill writes.
  ACDoublePtrGuidRaii<API_Guid> plain(2);
  plain.fill(guids);
  EXPECT_EQ((*plain.GetHandle())[0], Guid(1));
  EXPECT_EQ((*plain.GetHandle())[1], Guid(2));

  ACDoublePtrGuidRaii<API_Guid> none(0);
  EXPECT_EQ(none.GetError(), NoError);
  none.fill(guids);  // nothing to fill

  // Makes the allocation in the next constructor fail; the 0 afterwards switches this off again.
  FrameworkHost::FailAllocation(1);
  ACDoublePtrGuidRaii<API_Elem_Head> failed(2);
  FrameworkHost::FailAllocation(0);
  EXPECT_NE(failed.GetError(), NoError);
  failed.fill(guids);  // untouched, no crash
}

TEST_F(KeltoHost, TheParametersLiveAsLongAsTheLastObjectThatSharesThem)
{
  AddParts();
  // Taken after the parts are added, so handles from loading them do not count as a leak.
  const Int64 before = FrameworkHost::LiveHandleCount();
  double a = 0.0, b = 0.0;
  Int32 count = 0;
  API_AddParType** params = nullptr;
  ASSERT_EQ(ACAPI_LibPart_GetParams(PartIndex("Kelto Bench"), &a, &b, &count, &params), NoError);
  ASSERT_NE(params, nullptr);
  std::unique_ptr<ObjectData> second;
  {
    API_Element element;
    std::memset(&element, 0, sizeof element);
    // The KT_AddParT takes over the handle, so the test does not free it. At the end of the block
    // first dies, and the copy alone has to keep the parameters alive.
    ObjectData first(element, std::make_shared<KT_AddParT>(params));
    second.reset(new ObjectData(first));
  }
  // The same address shows that the copy shares the handle and does not duplicate it.
  EXPECT_EQ(second->GetParams()->Get(), params);
  EXPECT_GT(FrameworkHost::LiveHandleCount(), before);
  second.reset();
  EXPECT_EQ(FrameworkHost::LiveHandleCount(), before);
}

TEST_F(KeltoHost, TheObjectSettingsDialogGivesTheChosenPartWithItsParameters)
{
  AddParts();
  const Int64 handles = FrameworkHost::LiveHandleCount();
  Objects("{}");
  {
    std::shared_ptr<ObjectData> bench = OpenLibpartBroswer("Kelto Bench", true);
    ASSERT_NE(bench, nullptr);
    EXPECT_EQ(bench->GetElement().object.libInd, PartIndex("Kelto Bench"));
    ASSERT_NE(bench->GetParams(), nullptr);
    ASSERT_NE(bench->GetParams()->Get(), nullptr);
    EXPECT_STREQ((*bench->GetParams()->Get())[0].name, "ZZYZX");
    EXPECT_GT(FrameworkHost::LiveHandleCount(), handles);
  }
  EXPECT_EQ(FrameworkHost::LiveHandleCount(), handles);  // the parameters went with the last owner

  // The object defaults now place the part with its own size.
  API_Element defaults;
  // The host reads from the header which element type is asked for, so the structure is cleared
  // and the type set before the request.
  std::memset(&defaults, 0, sizeof defaults);
  ElementHelpers::SetTypeId(defaults, API_ObjectID);
  ASSERT_EQ(ACAPI_Element_GetDefaults(&defaults, nullptr), NoError);
  EXPECT_EQ(defaults.object.libInd, PartIndex("Kelto Bench"));
  // 1.5 and 0.25 are the sizes a and b that AddParts wrote for the bench.
  EXPECT_DOUBLE_EQ(defaults.object.xRatio, 1.5);
  EXPECT_DOUBLE_EQ(defaults.object.yRatio, 0.25);

  Objects(R"({"libPart": "Kelto Chair"})");
  // With false a part other than the named one is accepted. With true the same choice ends in an
  // exception, as the next test shows.
  std::shared_ptr<ObjectData> chair = OpenLibpartBroswer("Kelto Bench", false);
  EXPECT_EQ(chair->GetElement().object.libInd, PartIndex("Kelto Chair"));
}

TEST_F(KeltoHost, TheObjectSettingsDialogEndsInTheTextsOfItsFailures)
{
  AddParts();
  const Int64 handles = FrameworkHost::LiveHandleCount();
  struct Case {
    const char* step;
    const char* what;
  };
  const Case cases[] = {{"null", "The process is interrupted!"},
                        {R"({"libPart": "Kelto Chair"})", "Please use the complex element!"}};
  for (const Case& c : cases) {
    Objects(c.step);
    try {
      OpenLibpartBroswer("Kelto Bench", true);
      // Reached only when nothing was thrown. ADD_FAILURE does not end the test, so the remaining
      // cases still run.
      ADD_FAILURE() << "no exception for " << c.step;
    } catch (const std::logic_error& e) {
      EXPECT_STREQ(e.what(), c.what);
    }
    // Whatever the call had allocated must be freed while the exception leaves it.
    EXPECT_EQ(FrameworkHost::LiveHandleCount(), handles) << c.step;
  }

  // The answer {} alone would succeed, so the exception comes from the failed request for the
  // defaults. It is a runtime_error, whereas the dialog's own refusals above are logic_error.
  Faults().Set("get-defaults", APIERR_GENERAL);
  Objects("{}");
  EXPECT_THROW(OpenLibpartBroswer("Kelto Bench", true), std::runtime_error);
}

}  // namespace
