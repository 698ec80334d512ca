// The catalogue extras: picture sections, the texture pictures of a model,
// the property and interface scripts, and the article price-list reader.
#include <filesystem>
#include <memory>
#include <sstream>
#include "GdlTestHost.h"

using namespace gdl_test;

namespace {

// Each test opens a library part, lets the shared generator write sections into it, then saves the
// part and reads the stored bytes back. The generator's methods are given no part here: they write
// into the one the host has open, so Open must come before them and Save after.
class ExtrasTest : public GdlHostTest {
protected:
  // A failed assertion in this helper returns from the helper only; the test that called it runs
  // on.
  void Open(const std::string& name)
  {
    // The record keeps a pointer to the folder, so the folder is a member that lives as long as
    // the record, not a local of this method.
    folder_ = IO::Location(EmbeddedLibrary().c_str());
    part_ = {};
    SetDocName(part_, name);
    part_.typeID = APILib_ObjectID;
    part_.location = &folder_;
    ASSERT_EQ(ACAPI_LibPart_Create(&part_), NoError);
  }
  // Returns what the host holds under that name after saving. The tests check the pointer for null
  // before they look at sections.
  const hostsim::LibPart* Save(const std::string& name)
  {
    ACAPI_LibPart_Save(&part_);
    return Host().FindLibPart(name);
  }
  // The stored form of a picture is its MIME type, one zero byte and then the file unchanged, so
  // the file's data starts at byte 10. The zero is added as a single char because a literal with a
  // zero inside would be cut there.
  static std::string PngBlock(const std::string& file)
  {
    return std::string("image/png") + '\0' + ReadFile(file);
  }

  IO::Location folder_;
  API_LibPart part_ = {};
};

TEST_F(ExtrasTest, TheInterfacePicturesBecomeNumberedPictureSections)
{
  Open("Pictures");
  // The counter goes in as the last number already used and comes out as the number of the last
  // picture written: from 0, the first picture gets section 1 and the twentieth leaves 20.
  int counter = 0;
  CGDLCreator* creator = CGDLCreator::GetInstance();
  ASSERT_EQ(creator->CreateImageUiList(counter), 0);
  EXPECT_EQ(counter, 20);
  ASSERT_EQ(creator->CreatePrevPict(), 0);
  const hostsim::LibPart* part = Save("Pictures");
  ASSERT_NE(part, nullptr);
  ASSERT_NE(part->FindSection(API_SectGDLPict, 1), nullptr);
  // Checking the first and the last picture pins both ends of the numbering; the file names begin
  // with the same numbers as their sections. The preview picture has a section type of its own and
  // number 0.
  EXPECT_EQ(part->FindSection(API_SectGDLPict, 1)->bytes, PngBlock(AddOnFolder() + "/ui/01_ofml_logo_30.png"));
  ASSERT_NE(part->FindSection(API_SectGDLPict, 20), nullptr);
  EXPECT_EQ(part->FindSection(API_SectGDLPict, 20)->bytes, PngBlock(AddOnFolder() + "/ui/20_ui_scroll_last.png"));
  ASSERT_NE(part->FindSection(API_SectInfoGIF, 0), nullptr);
  EXPECT_EQ(part->FindSection(API_SectInfoGIF, 0)->bytes, PngBlock(AddOnFolder() + "/ui/prevpict.png"));
}

// With the sixth picture gone, the call returns 2 and the counter stays at 5, the last picture
// that succeeded. Section 6 exists without bytes and section 7 was never begun, so the list stops
// at the first failure instead of skipping it.
TEST_F(ExtrasTest, AMissingPictureStopsTheListAndLeavesAnEmptySection)
{
  std::filesystem::remove(AddOnFolder() + "/ui/06_ui_back_pen.png");
  Open("Pictures");
  int counter = 0;
  EXPECT_EQ(CGDLCreator::GetInstance()->CreateImageUiList(counter), 2);
  EXPECT_EQ(counter, 5);
  const hostsim::LibPart* part = Save("Pictures");
  ASSERT_NE(part, nullptr);
  ASSERT_NE(part->FindSection(API_SectGDLPict, 5), nullptr);
  EXPECT_FALSE(part->FindSection(API_SectGDLPict, 5)->bytes.empty());
  ASSERT_NE(part->FindSection(API_SectGDLPict, 6), nullptr);
  EXPECT_TRUE(part->FindSection(API_SectGDLPict, 6)->bytes.empty());
  EXPECT_EQ(part->FindSection(API_SectGDLPict, 7), nullptr);
}

// Texture pictures come only from plain file names in the model's own folder.
TEST_F(ExtrasTest, TexturePicturesStayInTheModelsFolder)
{
  const std::string models = Root() + "/models";
  std::filesystem::create_directories(models + "/sub");
  const std::string png = ReadFile(AddOnFolder() + "/ui/02_ui_tab.png");
  tolvane_test::WriteFile(models + "/brick.png", png);
  tolvane_test::WriteFile(models + "/sub/x.png", png);
  tolvane_test::WriteFile(Root() + "/secret.png", png);
  // The link's own name is plain and lies in the folder, but its target does not; a check of the
  // name alone would let it through.
  std::filesystem::create_symlink(Root() + "/secret.png", models + "/link.png");

  Simple3dsScene scene;
  // Seven materials give six paths. The one without a texture name adds no entry, while a refused
  // name adds an empty string and so keeps its place. The missing file still gets its path, since
  // existence is not decided at this step.
  for (const char* name : {"brick.png", "", "../secret.png", "sub/x.png", "link.png", "..", "missing.png"}) {
    scene.materials.emplace_back();
    scene.materials.back().texture.name = name;
  }
  const std::vector<std::string> paths =
      CGDLCreator::TexturePicturePaths(scene, IO::Location((models + "/Bygning.3ds").c_str()));
  EXPECT_EQ(paths, (std::vector<std::string>{models + "/brick.png", "", "", "", "", models + "/missing.png"}));

  Open("Textures");
  // Numbering continues after 10, so brick.png becomes section 11. The empty path that follows
  // fails like a missing file: result 2, an empty section 12 and no section 13.
  EXPECT_EQ(CGDLCreator::GetInstance()->CreateImageTextureList(paths, 10), 2);
  const hostsim::LibPart* part = Save("Textures");
  ASSERT_NE(part, nullptr);
  ASSERT_NE(part->FindSection(API_SectGDLPict, 11), nullptr);
  EXPECT_EQ(part->FindSection(API_SectGDLPict, 11)->bytes, PngBlock(models + "/brick.png"));
  ASSERT_NE(part->FindSection(API_SectGDLPict, 12), nullptr);
  EXPECT_TRUE(part->FindSection(API_SectGDLPict, 12)->bytes.empty());
  EXPECT_EQ(part->FindSection(API_SectGDLPict, 13), nullptr);
}

TEST_F(ExtrasTest, ThePropertyAndInterfaceScriptsAreWritten)
{
  Open("Scripts");
  CGDLCreator* creator = CGDLCreator::GetInstance();
  ASSERT_EQ(creator->CreatePR(), 0);
  // Backticks delimit the title in the written script, so one inside it would end the string
  // early, and a line end would break the row. Both are dropped, which leaves "Møbler 1".
  const GS::UniString title = GS::UniString::FromUtf8("Møbler `1`\n");
  ASSERT_EQ(creator->CreateUI(title.ToUStr()), 0);
  const hostsim::LibPart* part = Save("Scripts");
  ASSERT_NE(part, nullptr);

  const std::vector<std::string> pr = Rows(part->FindSection(API_SectPrScript)->bytes);
  ASSERT_EQ(pr.size(), 31u);
  EXPECT_EQ(pr[14], "\tcomponent \tcompTxtName, ofmlQuant[i], listPc, 1, compTxtCode, \"\", \"\"");
  // The script must hold a backslash and the letter n, two characters, rather than a real line
  // end.
  EXPECT_EQ(pr[21], "\t\t\totherInfo = otherInfo + \"\\n\" + ofmlListString[i][nDefaultList+j]");

  const std::string ui = part->FindSection(API_SectUIScript)->bytes;
  EXPECT_EQ(RowsOf(ui, "ui_dialog "), std::vector<std::string>{"ui_dialog `Møbler 1`"});
  // Each array must be declared exactly once. The assignment to stInfo[9] checked below fills the
  // last place that its declaration gives.
  for (const char* array : {"dim stToolTips[6]", "dim stTabPage[3]", "dim stInfo[9]", "dim stPage2D[10]",
                            "dim stPage3D[6]"})
    EXPECT_EQ(RowsOf(ui, array).size(), 1u) << array;
  EXPECT_EQ(RowsOf(ui, "stInfo[9]\t= ").size(), 1u);
  EXPECT_EQ(RowsOf(ui, "\"endPage1\":").size(), 1u);
  // An odd number of quotes would mean a string left open at the end of its row.
  for (const std::string& row : Rows(ui))
    EXPECT_EQ(std::count(row.begin(), row.end(), '"') % 2, 0) << row;
}

// The returned position lies just behind the semicolon, or equals the text's length when there is
// none left: "a;b" gives 2, then 3. Quotes stay in the field, and a quote that is never closed
// takes the rest of the text with it.
TEST(PriceListTest, FieldsAreCutAtSemicolonsOutsideQuotes)
{
  const struct {
    const char* text;
    int start;
    const char* field;
    int next;
  } cases[] = {
      {"a;b", 0, "a", 2},
      {"a;b", 2, "b", 3},
      {"\"x;y\";z", 0, "\"x;y\"", 6},
      {"\"open;end", 0, "\"open;end", 9},
      {";", 0, "", 1},
      {"abc", 3, "", 3},
  };
  for (const auto& c : cases) {
    char* field = nullptr;
    EXPECT_EQ(CGDLCreator::GetSubStr(c.text, c.start, &field), c.next) << c.text;
    // The field comes back as an array that the caller must free.
    std::unique_ptr<char[]> owned(field);
    EXPECT_STREQ(field, c.field) << c.text;
  }

  // The parsers edit the text in place, so they need a writable array and not a literal.
  char price[] = "1.234,50 EUR";
  char* p = price;
  CGDLCreator::ParsePrice(&p);
  EXPECT_STREQ(price, "1.234.50");
  char currency[] = "EUR 12";
  char* q = currency;
  CGDLCreator::ParseCurrency(&q);
  EXPECT_STREQ(currency, "EUR");
}

TEST(PriceListTest, ArticlesAreReadOneAfterTheOther)
{
  std::istringstream list(
      "Price list 2024\r\n"
      "\"\";\"A-1\";\"Chair; red\";2;\"1.234,50 EUR\";\"99,00\"\r\n"
      ";\"Colour: red\"\r\n"
      ";\"Seat: oak\"\r\n"
      ";\r\n"
      "\"\";\"B-2\";\"Table\";1;\"\";\"5\"\r\n"
      "\"\";\"C-3\";\"Lamp\";3;\"12,5\";\"0,5\"\r\n"
      ";\"Bulb included\"\r\n");
  CGDLCreator* creator = CGDLCreator::GetInstance();
  Article article;
  ASSERT_TRUE(creator->ReadArticle(list, &article, true));
  // The code and the name keep their quotes, whereas the description lines below are stored
  // without them. The bare semicolon row adds no line.
  EXPECT_EQ(article.code, "\"A-1\"");
  EXPECT_EQ(article.name, "\"Chair; red\"");
  EXPECT_EQ(article.quantity, 2);
  EXPECT_DOUBLE_EQ(article.price, 1.234);
  EXPECT_DOUBLE_EQ(article.price2, 99.0);
  EXPECT_EQ(article.lines, (std::vector<std::string>{"Colour: red", "Seat: oak"}));

  // An article without a price is rejected and changes nothing.
  EXPECT_FALSE(creator->ReadArticle(list, &article, true));
  EXPECT_EQ(article.code, "\"A-1\"");

  ASSERT_TRUE(creator->ReadArticle(list, &article, true));
  EXPECT_EQ(article.code, "\"C-3\"");
  // The decimal comma is read as a point, so "12,5" gives 12.5.
  EXPECT_DOUBLE_EQ(article.price, 12.5);
  EXPECT_DOUBLE_EQ(article.price2, 0.5);
  EXPECT_EQ(article.lines, std::vector<std::string>{"Bulb included"});
  // At the end of the list the call returns false, which is how a reading loop knows when to stop.
  EXPECT_FALSE(creator->ReadArticle(list, &article, true));
}

// The end of article A shows only when the first row of B has been met, so that row must not be
// lost: the next call has to return it.
TEST(PriceListTest, AnArticleEndsAtTheNextOneWhichTheNextCallReads)
{
  std::istringstream list(
      "\"\";\"A\";\"One\";1;\"1\";\"1\"\r\n"
      ";\"first\"\r\n"
      "\"\";\"B\";\"Two\";4;\"2\";\"2\"\r\n");
  CGDLCreator* creator = CGDLCreator::GetInstance();
  Article article;
  ASSERT_TRUE(creator->ReadArticle(list, &article, true));
  EXPECT_EQ(article.lines, std::vector<std::string>{"first"});
  ASSERT_TRUE(creator->ReadArticle(list, &article, false));
  EXPECT_EQ(article.code, "\"B\"");
  EXPECT_EQ(article.quantity, 4);
  // The same record is used twice, so the line "first" from A must be cleared when B is read.
  EXPECT_TRUE(article.lines.empty());
}

}  // namespace
