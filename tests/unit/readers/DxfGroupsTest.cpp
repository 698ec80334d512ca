// The DXF reader: group pairs, line ends, sections, header, tables, numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include "DxfTestSupport.h"
#include "NumText.h"
#include "dxfNumbers.h"
#include "ReaderTestSupport.h"

using namespace readers_test;

namespace {

// Feeds small drawings, built as text from group pairs, to the DXF reader and checks the header,
// tables and entities it leaves in the drawing object. LoadDxf passes the text from memory, except
// in the one test that writes temporary files and loads them by path. Numbers are checked twice in
// each locale: through a whole drawing, and by calling ToReal and ToInt directly against strtod
// and strtol. Every load uses a fresh SimpleDxf, so nothing read earlier can satisfy a later
// check.
TEST(DxfGroupsTest, EveryLineEndEndsTheLastGroup)
{
  const std::string lf = EntitiesDrawing(LineGroups("L", "1.5", "2", "0", "3", "4", "0"));
  std::string crlf, cr;
  // The variants differ from lf in their line ends alone, so a different result can come from
  // nothing else.
  for (char c : lf) {
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    cr += c == '\n' ? '\r' : c;
  }
  // Without its last character the text stops right after the value EOF. Cutting two characters
  // from crlf does the same, since its line end is a CR and an LF.
  std::string noFinalEnd = lf.substr(0, lf.size() - 1);
  for (const std::string& text : {lf, crlf, cr, noFinalEnd, crlf.substr(0, crlf.size() - 2)}) {
    SimpleDxf::SimpleDxf dxf;
    ASSERT_TRUE(LoadDxf(dxf, text));
    // The current group after a load is the closing one, which shows that it was completed even
    // when no line end followed it.
    EXPECT_EQ(dxf.current->value, "EOF");
    auto* line = EntityAs<SimpleDxf::Line>(dxf, 0);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->layerName, "L");
    EXPECT_EQ(line->start.x, 1.5);
    EXPECT_EQ(line->end.y, 4.0);
  }
}

TEST(DxfGroupsTest, DataThatEndsBeforeEofFails)
{
  const std::string whole = EntitiesDrawing(LineGroups("L", "0", "0", "0", "1", "1", "0"));
  // In turn: no text at all, a drawing that stops between a code 0 and its value, a section
  // without a name, a comment alone, and a code without a value.
  for (const std::string& text : {std::string(), whole.substr(0, whole.find("ENDSEC")), std::string("0\nSECTION\n"),
                                  std::string("999\ncomment\n"), std::string("0\n")}) {
    SimpleDxf::SimpleDxf dxf;
    EXPECT_FALSE(LoadDxf(dxf, text)) << text;
    // Running out of data shows in the return value alone. The text stays empty, unlike after a
    // failed resolution of block references.
    EXPECT_EQ(dxf.failureText, "");
  }
  // The entities read before the end stay in the drawing.
  SimpleDxf::SimpleDxf dxf;
  EXPECT_FALSE(LoadDxf(dxf, whole.substr(0, whole.find("ENDSEC")) + "0\nLINE\n8\nCut"));
  EXPECT_EQ(dxf.entities.size(), 1u);
}

TEST(DxfGroupsTest, CodesAndValuesAreTrimmed)
{
  SimpleDxf::SimpleDxf dxf;
  // Form feeds and vertical tabs are dropped along with blanks, tabs and the CR, around codes as
  // well as values. The blank inside "Layer 1" is part of the value and stays.
  ASSERT_TRUE(LoadDxf(dxf, EntitiesDrawing("  0 \n\tPOINT \f\n  10 \n 1.5\t\n 8\n\v Layer 1 \r\n")));
  auto* point = EntityAs<SimpleDxf::Point>(dxf, 0);
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->point.x, 1.5);
  EXPECT_EQ(point->layerName, "Layer 1");
  char text[] = " \t a b \r\n";
  EXPECT_STREQ(SimpleDxf::trimwhitespace(text), "a b");
  char blank[] = " \t\r\n";
  EXPECT_STREQ(SimpleDxf::trimwhitespace(blank), "");
}

TEST(DxfGroupsTest, ALongLineIsCutAfter1023CharactersAndItsRestIsTheNextLine)
{
  // The rest of the over-long value line is "8" and blanks: it becomes the next code.
  const std::string value = std::string(1023, 'A') + "8" + std::string(476, ' ');
  SimpleDxf::SimpleDxf dxf;
  // The value has 1023 + 1 + 476 = 1500 characters, so the pairs read are 1 with the A's and then
  // 8 with Roads. Roads is therefore added without a code of its own; with one, codes and values
  // would be out of step up to the end.
  ASSERT_TRUE(LoadDxf(dxf, EntitiesDrawing(G("0", "TEXT") + G("1", value) + "Roads\n")));
  auto* text = EntityAs<SimpleDxf::Text>(dxf, 0);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, std::string(1023, 'A'));
  EXPECT_EQ(text->layerName, "Roads");

  // A line of exactly 1023 characters ends at its own line end, CR LF included.
  SimpleDxf::SimpleDxf exact;
  // If the CR LF after the last B counted as a line of its own, that empty line would be taken for
  // the next code and the layer X would be lost.
  ASSERT_TRUE(LoadDxf(exact, EntitiesDrawing(G("0", "TEXT") + "1\r\n" + std::string(1023, 'B') + "\r\n8\r\nX\r\n")));
  ASSERT_NE(EntityAs<SimpleDxf::Text>(exact, 0), nullptr);
  EXPECT_EQ(EntityAs<SimpleDxf::Text>(exact, 0)->layerName, "X");
}

TEST(DxfGroupsTest, ALineIsCutAtAZeroByte)
{
  // The zero is added as a single char because a literal with a zero inside would end there when
  // made into a string.
  std::string text = EntitiesDrawing(G("0", "TEXT") + G("1", std::string("ab") + '\0' + "cd"));
  SimpleDxf::SimpleDxf dxf;
  // The load succeeds, so "cd" did not become a line of its own: that would shift every later pair
  // and EOF would not be found.
  ASSERT_TRUE(LoadDxf(dxf, text));
  EXPECT_EQ(EntityAs<SimpleDxf::Text>(dxf, 0)->text, "ab");
}

TEST(DxfGroupsTest, ReadingFromAFile)
{
  const std::string text = Drawing(Section("TABLES", LayerTable({"Veg"})) +
                                   Section("ENTITIES", LineGroups("Veg", "1", "2", "0", "3", "4", "0")));
  TempFile file(ToBytes(text), "map.dxf");
  SimpleDxf::SimpleDxf dxf;
  ASSERT_TRUE(dxf.LoadSceneFromFile(file.Path().c_str()));
  ASSERT_EQ(dxf.entities.size(), 1u);
  // The layer pointer is filled in by the resolution after reading, so this shows that loading
  // from a file runs that step too.
  EXPECT_NE(dxf.entities[0]->layer, nullptr);

  // The file's line read stops for good at an over-long line.
  TempFile longLine(ToBytes(EntitiesDrawing(G("0", "TEXT") + G("1", std::string(1500, 'A')))), "long.dxf");
  SimpleDxf::SimpleDxf cut;
  // From memory a line of 1500 characters is split and reading goes on; from a file the same
  // length makes the whole load fail.
  EXPECT_FALSE(cut.LoadSceneFromFile(longLine.Path().c_str()));
  SimpleDxf::SimpleDxf missing;
  EXPECT_FALSE(missing.LoadSceneFromFile("/nonexistent/map.dxf"));
}

TEST(DxfGroupsTest, HeaderVariables)
{
  // Group 9 names a variable and the groups after it carry its value. Codes 10, 20 and 30 recur
  // for each point, so they belong to the variable named last. EXTMIN has no group 30, and a z
  // left over from INSBASE would show there as 3.
  const std::string header = G("9", "$ACADVER") + G("1", "AC1015") + G("9", "$DWGCODEPAGE") + G("3", "ANSI_1252") +
                             G("9", "$INSBASE") + G("10", "1") + G("20", "2") + G("30", "3") + G("9", "$EXTMIN") +
                             G("10", "-5.5") + G("20", "6") + G("9", "$EXTMAX") + G("10", "100") + G("20", "200") +
                             G("30", "300");
  SimpleDxf::SimpleDxf dxf;
  ASSERT_TRUE(LoadDxf(dxf, Drawing(Section("HEADER", header))));
  EXPECT_EQ(dxf.header->acadver, "AC1015");
  EXPECT_EQ(dxf.header->insbase.z, 3.0);
  EXPECT_EQ(dxf.header->extmin.x, -5.5);
  EXPECT_EQ(dxf.header->extmin.y, 6.0);
  EXPECT_EQ(dxf.header->extmin.z, 0.0);  // no group 30
  EXPECT_EQ(dxf.header->extmax.z, 300.0);
}

TEST(DxfGroupsTest, TablesKeepTheFirstRecordOfANameAndEachReaderEmptiesOnlyItsOwnMap)
{
  const std::string tables =
      LayerTable({"Hus", "Veg", "Hus"}) + G("0", "TABLE") + G("2", "LAYER") + G("0", "LAYER") + G("70", "1") +
      G("0", "ENDTAB") +  // a second LAYER table replaces the first's records
      G("0", "TABLE") + G("2", "LTYPE") + G("70", "1") + G("0", "LTYPE") + G("2", "DASHED") + G("3", "__ __") +
      G("72", "65") + G("73", "2") + G("40", "0.75") + G("49", "0.5") + G("49", "-0.25") + G("0", "ENDTAB") +
      G("0", "TABLE") + G("2", "STYLE") + G("0", "STYLE") + G("2", "Standard") + G("40", "2.5") + G("41", "1") +
      G("3", "arial.ttf") + G("4", "big.shx") + G("0", "ENDTAB") + G("0", "TABLE") + G("2", "APPID") + G("70", "2") +
      G("0", "APPID") + G("2", "ACAD") + G("70", "0") + G("0", "ENDTAB");
  SimpleDxf::SimpleDxf dxf;
  ASSERT_TRUE(LoadDxf(dxf, Drawing(Section("TABLES", tables))));
  const SimpleDxf::Tables& t = *dxf.tables;
  // Hus and Veg from the first LAYER table are gone, and the one record of the second is filed
  // under the empty name. Its group 70 follows the record's start, so it sets the flags and not
  // the table's maximum.
  ASSERT_EQ(t.layers.size(), 1u);
  ASSERT_EQ(t.layers.count(""), 1u);  // a record without group 2
  EXPECT_EQ(t.layers.at("")->flags, 1);
  ASSERT_EQ(t.ltypes.count("DASHED"), 1u);
  // Each group 49 adds one element, in file order and with its sign.
  EXPECT_EQ(t.ltypes.at("DASHED")->elements, (std::vector<double>{0.5, -0.25}));
  EXPECT_EQ(t.ltypes.at("DASHED")->length, 0.75);
  EXPECT_EQ(t.ltypeMax, 1);
  EXPECT_EQ(t.styles.at("Standard")->bigFont, "big.shx");
  // The maximum is the group 70 ahead of the first record, taken as written: 2 here, although one
  // record follows.
  EXPECT_EQ(t.appidMax, 2);
  EXPECT_EQ(t.appids.count("ACAD"), 1u);

  SimpleDxf::SimpleDxf first;
  ASSERT_TRUE(LoadDxf(first, Drawing(Section("TABLES", LayerTable({"Hus", "Veg", "Hus"})))));
  ASSERT_EQ(first.tables->layers.size(), 2u);
  // LayerTable announces three names, and the second Hus adds no entry, so the maximum is 3 while
  // the map holds 2.
  EXPECT_EQ(first.tables->layerMax, 3);
}

TEST(DxfGroupsTest, ASecondTablesSectionReplacesAllFourTables)
{
  const std::string appid = G("0", "TABLE") + G("2", "APPID") + G("0", "APPID") + G("2", "X") + G("0", "ENDTAB");
  SimpleDxf::SimpleDxf dxf;
  ASSERT_TRUE(LoadDxf(dxf, Drawing(Section("TABLES", LayerTable({"A"}) + appid) + Section("TABLES", LayerTable({"B"})))));
  EXPECT_EQ(dxf.tables->layers.count("A"), 0u);
  EXPECT_EQ(dxf.tables->layers.count("B"), 1u);
  // The second section has no APPID table, yet X is gone: the start of a TABLES section clears the
  // tables, not just the reader of each single table.
  EXPECT_TRUE(dxf.tables->appids.empty());
}

TEST(DxfGroupsTest, SkippedSectionsAndTablesRunToTheirEnd)
{
  // Groups inside CLASSES and VPORT that look like section or table starts.
  const std::string classes = G("0", "CLASS") + G("2", "ENTITIES") + G("0", "SECTION") + G("1", "x");
  // Taken for a layer record, the LAYER group in this table would add Ghost to the layers. The
  // table runs to ENDTAB, and the LAYER table behind it must still be read.
  const std::string vport = G("0", "TABLE") + G("2", "VPORT") + G("0", "LAYER") + G("2", "Ghost") +
                            G("0", "ENDTAB");
  const std::string unknown = G("0", "SECTION") + G("2", "ACDSDATA") + G("0", "ACDSSCHEMA") + G("0", "ENDSEC");
  SimpleDxf::SimpleDxf dxf;
  ASSERT_TRUE(LoadDxf(dxf, Drawing(Section("CLASSES", classes) + unknown + Section("TABLES", vport + LayerTable({"Real"})) +
                                   Section("OBJECTS", G("0", "DICTIONARY")) +
                                   Section("ENTITIES", LineGroups("Real", "0", "0", "0", "1", "0", "0")))));
  EXPECT_EQ(dxf.tables->layers.count("Ghost"), 0u);
  EXPECT_EQ(dxf.tables->layers.count("Real"), 1u);
  EXPECT_EQ(dxf.entities.size(), 1u);
}

// Numbers read the same in every process locale; what is not a finite number is 0.
class DxfNumbersTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DxfNumbersTest, NumbersFollowTheCGrammarWhateverTheLocale)
{
  NumericLocale locale(GetParam());
  // A locale the machine lacks skips the case instead of failing it.
  if (!locale.Ok())
    GTEST_SKIP() << GetParam() << " is not installed";
  // Reading stops at the first character that does not fit, so "3,5" is 3 even where the comma is
  // the decimal mark, and "12.5xyz" is 12.5. "1e999" overflows to infinity and so counts as 0.
  const struct {
    const char* text;
    double real;
  } reals[] = {{"1.5", 1.5},   {"-2.25e2", -225.0}, {"  7.5", 7.5}, {"3,5", 3.0},  {"abc", 0.0},
               {"nan", 0.0},   {"inf", 0.0},        {"-inf", 0.0},  {"1e999", 0.0}, {"12.5xyz", 12.5}};
  for (const auto& c : reals) {
    SimpleDxf::SimpleDxf dxf;
    ASSERT_TRUE(LoadDxf(dxf, EntitiesDrawing(G("0", "CIRCLE") + G("40", c.text))));
    EXPECT_EQ(EntityAs<SimpleDxf::Circle>(dxf, 0)->radius, c.real) << c.text;
  }
  const struct {
    const char* text;
    std::int32_t value;
  } ints[] = {{"96", 96},
              {"-3", -3},
              {"12abc", 12},
              {"x", 0},
              {"99999999999", std::numeric_limits<std::int32_t>::max()},
              {"-99999999999", std::numeric_limits<std::int32_t>::min()}};
  for (const auto& c : ints) {
    SimpleDxf::SimpleDxf dxf;
    ASSERT_TRUE(LoadDxf(dxf, Drawing(Section("TABLES", G("0", "TABLE") + G("2", "LAYER") + G("70", c.text) +
                                                           G("0", "ENDTAB")))));
    EXPECT_EQ(dxf.tables->layerMax, c.value) << c.text;
  }
}

// The reader's own conversion against strtod and strtol in the "C" locale, the
// plain way of reading the same texts, on generated values: the very same bits.
TEST_P(DxfNumbersTest, ConversionsGiveWhatStrtodAndStrtolGive)
{
  NumericLocale locale(GetParam());
  if (!locale.Ok())
    GTEST_SKIP() << GetParam() << " is not installed";
  // A fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937_64 random(11);
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  // A length of 0 gives an empty string, so numbers without digits before or after the point occur
  // too.
  auto digits = [&](std::size_t n) {
    std::string d;
    for (std::size_t i = 0; i < n; ++i)
      d += static_cast<char>('0' + pick(10));
    return d;
  };
  // The order matters: the survey coordinates below draw from the first four formats only.
  const char* formats[] = {"%.17g", "%.16g", "%.15g", "%.9g", "%.3f", "%.6f", "%.10f", "%e", "%.20e", "%a", "%.0f"};
  // The empty entry stands three times to make plain numbers more frequent. The integer loop draws
  // from the first six, so a new prefix with a point must go behind those.
  const char* prefixes[] = {"", "", "", "-", "+", " ", "\t", ".", "-."};
  const char* suffixes[] = {"", "", "", "abc", "x", "e", "e+", "E-", ",5", " 1", ".", "\x01"};
  // These sit on rounding and range limits. 9007199254740993 is 2^53 + 1, halfway between two
  // doubles, and goes to the even one, 9007199254740992. The two texts near 2.47e-324 lie just
  // below and just above half the smallest double, so one gives 0 and the other 4.9e-324.
  // 1.7976931348623159e308 overflows.
  std::vector<std::string> texts = {"9007199254740993", "2.2250738585072011e-308", "2.2250738585072012e-308",
                                    "4.9e-324", "2.4703282292062327e-324", "2.4703282292062328e-324",
                                    "1.7976931348623157e308", "1.7976931348623159e308", "0x1p3", "-0x1.8p1", "0X10",
                                    "infinity", "-nan(1)", "", "-", "+", ".", "e5", "-0", "-0.0e-999"};
  for (int i = 0; i < 100000; ++i) {
    // A finite double of any magnitude, printed as writers print it.
    double value;
    // Random bits reach every exponent evenly, subnormals included. Infinities and NaNs are drawn
    // again.
    do {
      const std::uint64_t bits = random();
      std::memcpy(&value, &bits, sizeof value);
    } while (!std::isfinite(value));
    texts.push_back(StrFormat(formats[pick(std::size(formats))], value));
    // Survey coordinates with up to 17 significant digits.
    const double x = (pick(2) ? 597000.0 : 6643000.0) + static_cast<double>(random() % 100000000) / 1e5 * 1.0000001;
    texts.push_back(StrFormat(formats[pick(4)], x));
    // Digit strings of any length, with or without a fraction and an exponent.
    std::string t = prefixes[pick(std::size(prefixes))] + digits(pick(26));
    if (pick(2))
      t += "." + digits(pick(26));
    if (pick(3) == 0)
      t += std::string(pick(2) ? "e" : "E") + (pick(2) ? "-" : "+") + digits(1 + pick(3));
    texts.push_back(t + suffixes[pick(std::size(suffixes))]);
  }
  for (const std::string& text : texts) {
    const double plain = StrToD(text.c_str(), nullptr);
    const double expected = std::isfinite(plain) ? plain : 0.0;
    const double ours = SimpleDxf::ToReal(text);
    // Comparing bytes also tells -0 from 0, which == would not: "-0" has to keep its sign, while
    // "-nan(1)" has to give a plain 0.
    ASSERT_EQ(std::memcmp(&ours, &expected, sizeof ours), 0) << text << ": " << ours << " instead of " << expected;
  }
  for (int i = 0; i < 100000; ++i) {
    const std::string text = prefixes[pick(6)] + digits(pick(25)) + suffixes[pick(std::size(suffixes))];
    const long plain = StrToL(text.c_str(), nullptr, 10);
    // strtol stops at the limits of long, which may be wider than 32 bits, so its result is
    // clamped once more.
    const std::int32_t expected = static_cast<std::int32_t>(
        std::max<long>(std::numeric_limits<std::int32_t>::min(), std::min<long>(plain, std::numeric_limits<std::int32_t>::max())));
    ASSERT_EQ(SimpleDxf::ToInt(text), expected) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, DxfNumbersTest, ::testing::Values("C", "nb_NO.UTF-8"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // Test names may hold letters, digits and underscores only, so the
                           // locale's name cannot serve. A third locale needs a name of its own
                           // here, or two cases would be called Norwegian.
                           return std::string(info.param[0] == 'C' ? "C" : "Norwegian");
                         });

}  // namespace
