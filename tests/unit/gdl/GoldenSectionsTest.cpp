// Every section of a part generated from the small golden model, compared
// with the expected texts, and again under a comma-decimal locale.
#include <clocale>
#include <cmath>
#include "GdlTestHost.h"

using namespace gdl_test;

namespace {

// A box whose sizes and offsets all carry decimals.
const API_Box3D kGoldenBox = {10.25, -5.5, 2.5, 250.5, 20.0, 14.0};

// One row for each parameter, in the order of the generated list. Rows are matched by position, so
// a parameter added in the middle needs its row at the same place, and the fixed indexes used
// further down in the test move with it.
struct ExpectedParameter {
  const char* name;
  Int32 type;
  UInt16 flags;
  // For text parameters that are not arrays this number is not compared; their strings are checked
  // separately by index.
  double value;  // the number, or the element count of an array
};

// The parameter list for the style values 3, 4, -1, 21, 17 and two materials.
const ExpectedParameter kExpectedParameters[] = {
    {"ZZYZX", APIParT_Length, 0, 11.5},
    {"gs_2D_representation", APIParT_Title, 0, 0},
    {"gs_cont_pen", APIParT_PenCol, 1, 3},
    {"iContPen", APIParT_Integer, 0x81, 3},
    {"gs_fill_type", APIParT_FillPat, 1, 21},
    {"gs_fill_pen", APIParT_PenCol, 1, 4},
    {"iFillPen", APIParT_Integer, 0x81, 4},
    {"gs_back_pen", APIParT_PenCol, 1, -1},
    {"iBackPen", APIParT_Integer, 0x81, -1},
    {"bShowText", APIParT_Boolean, 1, 1},
    {"textPen", APIParT_PenCol, 1, 1},
    {"iTextPen", APIParT_Integer, 0x81, 1},
    {"fontStyle", APIParT_CString, 1, 0},
    {"fontSizeMM", APIParT_RealNum, 1, 12.0},
    {"fontSizePoint", APIParT_RealNum, 1, 34.02},
    {"gs_text_style_bold", APIParT_Boolean, 1, 0},
    {"gs_text_style_italic", APIParT_Boolean, 1, 0},
    {"gs_text_style_underline", APIParT_Boolean, 1, 0},
    {"gs_text_style_strike", APIParT_Boolean, 1, 0},
    {"typeTextRotation", APIParT_CString, 1, 0},
    {"typeTextRotation_m", APIParT_Integer, 0x81, 2},
    {"gs_readable_angle", APIParT_Angle, 0x81, 1.5707963267948966},
    {"string_2d", APIParT_CString, 0x81, 1},
    {"stringCenterPos", APIParT_Length, 0x81, 2},
    {"stringAngle", APIParT_Angle, 0x81, 1},
    {"nElem2D", APIParT_Integer, 0x81, 0},
    {"gs_3D_representation", APIParT_Title, 0, 0},
    {"bShow3D", APIParT_Boolean, 1, 1},
    {"gs_shadow", APIParT_Boolean, 1, 1},
    {"pen3D", APIParT_PenCol, 1, 3},
    {"iPen3D", APIParT_Integer, 0x81, 3},
    {"mat", APIParT_Title, 0, 0},
    {"nMat", APIParT_Integer, 0x81, 2},
    {"bUseInternalMaterial", APIParT_Boolean, 1, 0},
    {"mat_1", APIParT_Mater, 1, 17},
    {"mat_2", APIParT_Mater, 1, 17},
};

// The parts here come from the complete generator run with one model, one box and one set of style
// values, so any change in the output shows as a difference from the stored texts or from the
// table above.
class GoldenSectionsTest : public GdlHostTest {
protected:
  // Besides the result, this checks what a successful run leaves in the caller's record: a valid
  // index, and no pointer to the folder used during the run. A failed assertion here ends the
  // helper, not the test.
  void GenerateGolden(const std::string& name)
  {
    API_LibPart part = {};
    ASSERT_EQ(Generate(Fixture("golden.3ds"), name, kGoldenBox, &part), 0);
    EXPECT_GT(part.index, 0);
    EXPECT_EQ(part.location, nullptr);
    EXPECT_TRUE(TakeReports().empty());
  }
};

TEST_F(GoldenSectionsTest, EveryScriptSectionIsTheExpectedText)
{
  GenerateGolden("Golden_Bygning");
  const struct {
    Int32 type;
    const char* expected;
  } sections[] = {{API_Sect3DScript, "golden.3dsc.txt"},
                  {API_Sect2DScript, "golden.2dsc.txt"},
                  {API_Sect1DScript, "golden.1dsc.txt"},
                  {API_SectVLScript, "golden.vlsc.txt"}};
  for (const auto& section : sections) {
    const std::string expected = ReadFile(Fixture(section.expected));
    // With an empty expected text the row loop would compare nothing, so the test stops and names
    // the fixture.
    ASSERT_FALSE(expected.empty()) << section.expected;
    const std::string written = Section("Golden_Bygning", section.type);
    // Comparing inside EXPECT_TRUE keeps two whole scripts out of the failure message. It is also
    // the only check that notices a missing line end after the last row, because Rows gives the
    // same result with or without it.
    EXPECT_TRUE(written == expected) << section.expected;
    // Row by row, so that a difference shows where it lies.
    const std::vector<std::string> want = Rows(expected), got = Rows(written);
    // Only the first differing row is reported, since one inserted row would make all later ones
    // differ too. The loop ends with the shorter text; the count below catches rows missing from
    // the tail.
    for (std::size_t i = 0; i < want.size() && i < got.size(); ++i)
      if (want[i] != got[i]) {
        ADD_FAILURE() << section.expected << " row " << i + 1 << ": expected [" << want[i] << "] got [" << got[i]
                      << "]";
        break;
      }
    EXPECT_EQ(got.size(), want.size()) << section.expected;
  }
  const hostsim::LibPart* part = Host().FindLibPart("Golden_Bygning");
  ASSERT_NE(part, nullptr);
  // This covers all sections of the part, including those whose text is not compared above.
  for (const hostsim::PartSection& section : part->sections)
    EXPECT_TRUE(section.ended) << section.type;
  EXPECT_EQ(part->type, APILib_ObjectID);
  EXPECT_EQ(part->parentUnID, "{103E8D2C-8230-42E1-9597-46F84CCE28C0}-{00000000-0000-0000-0000-000000000000}");
  EXPECT_FALSE(part->isTemplate);
  EXPECT_TRUE(part->isPlaceable);
  // The part lies in the project library's own folder.
  EXPECT_EQ(part->file.rfind(LibraryFolder() + "/", 0), 0u) << part->file;
}

// The box gives the three sizes: 250.5 - 10.25 = 240.25 for A, 20.0 + 5.5 = 25.5 for B and 14.0 -
// 2.5 = 11.5 for ZZYZX.
TEST_F(GoldenSectionsTest, TheParameterListHoldsTheFixedParametersAndOnePerMaterial)
{
  API_LibPart created = {};
  ASSERT_EQ(Generate(Fixture("golden.3ds"), "Golden_Params", kGoldenBox, &created), 0);

  double a = 0, b = 0;
  Int32 count = 0;
  // The host allocates the list behind this handle and the test gives it back at the end.
  API_AddParType** pars = nullptr;
  ASSERT_EQ(ACAPI_LibPart_GetParams(created.index, &a, &b, &count, &pars), NoError);
  EXPECT_DOUBLE_EQ(a, 240.25);
  EXPECT_DOUBLE_EQ(b, 25.5);
  const std::size_t expectedCount = sizeof kExpectedParameters / sizeof kExpectedParameters[0];
  // This has to be fatal: the loop reads as many records as the table has rows.
  ASSERT_EQ(static_cast<std::size_t>(count), expectedCount);
  for (std::size_t i = 0; i < expectedCount; ++i) {
    const API_AddParType& par = (*pars)[i];
    const ExpectedParameter& want = kExpectedParameters[i];
    SCOPED_TRACE(want.name);
    EXPECT_STREQ(par.name, want.name);
    EXPECT_EQ(par.typeID, want.type);
    EXPECT_EQ(par.flags, want.flags);
    // An array is one row of dim2 elements, and for it the table holds the element count instead
    // of a value. This is tested before the type because string_2d is both an array and a text.
    if (par.typeMod == API_ParArray) {
      EXPECT_EQ(par.dim1, 1);
      EXPECT_EQ(par.dim2, static_cast<Int32>(want.value));
    } else if (par.typeID != APIParT_CString) {
      // Numbers of every kind, also pens, integers and switches, are read from the same real
      // field.
      EXPECT_DOUBLE_EQ(par.value.real, want.value);
    }
  }
  // Index 12 is fontStyle, one of the text parameters that the loop leaves out.
  EXPECT_EQ(GS::UniString((*pars)[12].value.uStr).ToUtf8(), "Arial");
  // The text-rotation default is the first text-rotation choice.
  EXPECT_EQ(GS::UniString((*pars)[19].value.uStr).ToUtf8(), "Readable");
  EXPECT_EQ((*pars)[22].typeMod, API_ParArray);
  EXPECT_EQ(GS::UniString((*pars)[0].uDescname).ToUtf8(), "Height");
  EXPECT_EQ(GS::UniString((*pars)[33].uDescname).ToUtf8(), "Use the Model's Own Materials");
  // Material parameters follow the fixed ones and count from 1, so the last of the 36 records is
  // material 2.
  EXPECT_EQ(GS::UniString((*pars)[35].uDescname).ToUtf8(), "Material 2");
  ACAPI_DisposeAddParHdl(&pars);
}

// A comma-decimal locale must not change a byte of the part.
TEST_F(GoldenSectionsTest, ACommaDecimalLocaleChangesNothing)
{
  // This part is made before the locale changes and is the reference for the second one.
  GenerateGolden("Golden_C");
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // The text returned by setlocale may be overwritten by the next call, so it is copied before the
  // locale is switched.
  const std::string saved = previous != nullptr ? previous : "C";
  // A refused setlocale leaves the locale as it was, so skipping here needs no restoring.
  if (std::setlocale(LC_ALL, "nb_NO.UTF-8") == nullptr)
    GTEST_SKIP() << "the locale nb_NO.UTF-8 is not installed";
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  // Proves that the decimal comma is really in force; otherwise the comparison could pass without
  // testing anything. It is not fatal, so the locale is still restored below.
  EXPECT_STREQ(probe, "1,5");
  GenerateGolden("Golden_NO");
  std::setlocale(LC_ALL, saved.c_str());

  const hostsim::LibPart* c = Host().FindLibPart("Golden_C");
  const hostsim::LibPart* no = Host().FindLibPart("Golden_NO");
  ASSERT_NE(c, nullptr);
  ASSERT_NE(no, nullptr);
  // The sections are compared pairwise by position, so the counts must agree before the loop runs.
  ASSERT_EQ(c->sections.size(), no->sections.size());
  for (std::size_t i = 0; i < c->sections.size(); ++i)
    EXPECT_EQ(c->sections[i].bytes, no->sections[i].bytes) << c->sections[i].type;
}

}  // namespace
