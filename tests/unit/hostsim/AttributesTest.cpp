// Attributes: the project's defaults, search by exact name, reading, creation
// with new indexes, deletion.
#include <cmath>
#include "HostTestSupport.hpp"

using namespace hostsim_test;
using namespace tolvane_test;

namespace {

// Drives the simulated host's attribute calls and checks the return code together with the record
// they write back. Named builds the record a test passes in; creation and search put an index into
// its header, and later steps read, search or delete by that index. A refused call is expected to
// leave index 0 in the header. Where a test is about what was stored, Restart stands between
// writing and reading.
class HostAttributes : public tolvane_test::TestHost {};

// Clears every byte first, so the header's index starts at 0 and a test can tell whether a call
// wrote it. The copy has no bound: the name and its terminator must fit into header.name.
API_Attribute Named(API_AttrTypeID type, const char* name)
{
  API_Attribute a;
  std::memset(&a, 0, sizeof a);
  a.header.typeID = type;
  std::strcpy(a.header.name, name);
  return a;
}

TEST_F(HostAttributes, ANewProjectHasPensWithColoursAndTheOtherDefaults)
{
  // 255 is the highest pen; 256 is asked for below and must give APIERR_BADINDEX.
  for (Int32 index : {1, 2, 128, 255}) {
    API_Attribute pen = {};
    pen.header.typeID = API_PenID;
    pen.header.index = index;
    ASSERT_EQ(ACAPI_Attribute_Get(&pen), NoError);
    EXPECT_GE(pen.pen.rgb.f_red, 0.0);
    EXPECT_LE(pen.pen.rgb.f_blue, 1.0);
  }
  API_Attribute pen = {};
  pen.header.typeID = API_PenID;
  pen.header.index = 2;
  ACAPI_Attribute_Get(&pen);
  EXPECT_EQ(pen.pen.rgb.f_red, 1.0) << "pen 2 is red";
  pen.header.index = 256;
  EXPECT_EQ(ACAPI_Attribute_Get(&pen), APIERR_BADINDEX);
  for (API_AttrTypeID type : {API_LayerID, API_FilltypeID, API_MaterialID, API_LinetypeID})
    EXPECT_GE(Project().attributes[type].size(), 6u);
  EXPECT_STREQ(Project().FindAttribute(API_LayerID, 1)->record.header.name, "Base Layer");
}

TEST_F(HostAttributes, SearchComparesNamesExactly)
{
  // Search takes only the header. Named left its index at 0, so the 4 checked below has to come
  // from the search.
  API_Attr_Head head = Named(API_LayerID, "Drafting").header;
  ASSERT_EQ(ACAPI_Attribute_Search(&head), NoError);
  EXPECT_EQ(head.index, 4);
  // A different case or one trailing blank is enough to miss, and the empty name matches nothing.
  // The index staying 0 keeps a miss from looking like a hit.
  for (const char* other : {"drafting", "Drafting ", "DEFAULT", ""}) {
    API_Attr_Head miss = Named(API_LayerID, other).header;
    EXPECT_EQ(ACAPI_Attribute_Search(&miss), APIERR_BADNAME) << other;
    EXPECT_EQ(miss.index, 0);
  }
}

TEST_F(HostAttributes, CreatedAttributesGetNewIndexesAndNamesStayUnique)
{
  // Counted before the creation: with n layers in the project the new one must get index n + 1.
  const std::size_t layers = Project().attributes[API_LayerID].size();
  API_Attribute layer = Named(API_LayerID, "default");
  // The undo step is here so that its list of created things can be checked; the tests below
  // create attributes without one.
  ASSERT_EQ(ACAPI_CallUndoableCommand("Placing TOLVANE elements", [&] { return ACAPI_Attribute_Create(&layer, nullptr); }),
            NoError);
  EXPECT_EQ(layer.header.index, static_cast<Int32>(layers + 1));
  EXPECT_EQ(Project().undoSteps.at(0).created.size(), 1u);

  API_Attribute again = Named(API_LayerID, "default");
  EXPECT_EQ(ACAPI_Attribute_Create(&again, nullptr), APIERR_ATTREXIST);
  EXPECT_EQ(again.header.index, 0) << "the header keeps what the caller gave";
  API_Attribute unnamed = Named(API_LayerID, "");
  EXPECT_EQ(ACAPI_Attribute_Create(&unnamed, nullptr), APIERR_BADNAME);
  API_Attribute pen = Named(API_PenID, "Pen 256");
  EXPECT_EQ(ACAPI_Attribute_Create(&pen, nullptr), APIERR_BADPARS) << "the pens are a fixed set";

  // The refused creations in between must not have disturbed the first layer, so the name still
  // leads to its index.
  API_Attr_Head found = Named(API_LayerID, "default").header;
  ASSERT_EQ(ACAPI_Attribute_Search(&found), NoError);
  EXPECT_EQ(found.index, layer.header.index);
}

TEST_F(HostAttributes, AMaterialKeepsItsTextureAndRefusesNumbersThatAreNot)
{
  WriteFile(Path("ortho.jpg"), "jpeg");
  IO::Location file(Path("ortho.jpg").c_str(), CC_UTF8);
  API_Attribute material = Named(API_MaterialID, "Tolvane_Ortophoto");
  material.material.specularPc = 70;
  material.material.transpPc = 70;
  material.material.texture.status = 0x1000;
  material.material.texture.xSize = 250.0;
  // The record only points to the location, so file has to live until the creation has returned.
  material.material.texture.fileLoc = &file;
  std::strcpy(material.material.texture.texName, "Tolvane_Ortophoto");
  API_AttributeDefExt defs = {};
  ASSERT_EQ(ACAPI_Attribute_Create(&material, &defs), NoError);
  EXPECT_EQ(ACAPI_DisposeAttrDefsHdls(&defs), NoError);

  // From here on the values must come from what was stored, since material still holds them in
  // memory.
  Restart();
  API_Attribute read = {};
  read.header.typeID = API_MaterialID;
  read.header.index = material.header.index;
  IO::Location texture;
  // The caller supplies the location to fill. Get must write into it and leave the pointer as it
  // is, which the comparison with &texture checks.
  read.material.texture.fileLoc = &texture;
  ASSERT_EQ(ACAPI_Attribute_Get(&read), NoError);
  EXPECT_STREQ(read.header.name, "Tolvane_Ortophoto");
  EXPECT_EQ(read.material.specularPc, 70);
  EXPECT_EQ(read.material.texture.xSize, 250.0);
  EXPECT_EQ(read.material.texture.fileLoc, &texture);
  EXPECT_EQ(texture.ToPath(), Path("ortho.jpg"));

  API_Attribute broken = Named(API_MaterialID, "Broken");
  // Named has zeroed the rest of the texture, so this one NaN is what the refusal is about.
  broken.material.texture.ySize = std::nan("");
  EXPECT_EQ(ACAPI_Attribute_Create(&broken, nullptr), APIERR_BADPARS);
}

TEST_F(HostAttributes, DeletedAttributesAreGoneAndTheirIndexesNotReused)
{
  API_Attribute a = Named(API_LayerID, "A"), b = Named(API_LayerID, "B");
  ASSERT_EQ(ACAPI_Attribute_Create(&a, nullptr), NoError);
  ASSERT_EQ(ACAPI_Attribute_Create(&b, nullptr), NoError);
  GS::Array<API_AttributeIndex> indexes{a.header.index, b.header.index};
  ASSERT_EQ(ACAPI_Attribute_DeleteMore(API_LayerID, indexes), NoError);
  // Deleting the same index a second time finds nothing and gives APIERR_BADINDEX.
  EXPECT_EQ(ACAPI_Attribute_Delete(&a.header), APIERR_BADINDEX);
  API_Attr_Head first = {};
  first.typeID = API_LayerID;
  first.index = 1;
  EXPECT_NE(ACAPI_Attribute_Delete(&first), NoError) << "the first layer stays";
  API_Attribute c = Named(API_LayerID, "A");
  ASSERT_EQ(ACAPI_Attribute_Create(&c, nullptr), NoError);
  // With n layers at the start, A got n + 1 and B n + 2. Both are gone and the name A is free
  // again, yet the new layer gets n + 3 and not the freed n + 1.
  EXPECT_EQ(c.header.index, b.header.index + 1);
}

}  // namespace
