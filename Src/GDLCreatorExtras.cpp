// Section writers for catalogue-style library parts: pictures, the property
// script, the interface script, and the reader of article price lists.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <istream>
#include <limits>
#include <memory>
#include <new>
#include <system_error>
#include "GDLCreator.h"
#include "GX/GXImage.hpp"
#include "InputOutput/InputOutput.hpp"
#include "NumText.h"
#include "simple3ds.h"

namespace {

// Builds library part sections through the ACAPI_LibPart calls and parses articles out of a text
// stream. Each writer opens a section, fills it and closes it before the next begins; pictures go
// through AddImage as one block, scripts go out row by row. Script rows refer to pictures and
// texts by number, so the tables below depend on each other's order. The article reader is
// separate from this: ReadArticle pulls lines through ReadLine into m_lineBuffer, which keeps its
// content between calls, and cuts them up with GetSubStr and ParsePrice.
const char* const kRule = "! ------------------------------------------------------------------------------";

// The pictures of the interface script, by index from 1.
const char* const kUiPictures[] = {
    "01_ofml_logo_30.png",       "02_ui_tab.png",           "03_ui_2d_pen.png",
    "04_ui_fill_pen.png",        "05_ui_fill_type.png",     "06_ui_back_pen.png",
    "07_ui_font_size_hide.png",  "08_ui_font_size.png",     "09_ui_text_bold.png",
    "10_ui_text_italic.png",     "11_ui_text_underline.png", "12_ui_text_strikethrough.png",
    "13_ui_text_pen.png",        "14_ui_text_pen_hide.png", "15_ui_pen3d.png",
    "16_ui_pen3d_lock.png",      "17_ui_scroll_first.png",  "18_ui_scroll_up.png",
    "19_ui_scroll_down.png",     "20_ui_scroll_last.png",
};

// The folder "ui" beside the add-on's own file, with `fileName` in it.
bool UiPictureLocation(const char* fileName, IO::Location* location)
{
  // The own location names the add-on file itself, so its last part is removed to reach the
  // folder. On false, the location may be left half built and must not be used.
  if (ACAPI_GetOwnLocation(location) != NoError || location->DeleteLastLocalName() != NoError)
    return false;
  return location->AppendToLocal(IO::Name("ui")) == NoError && location->AppendToLocal(IO::Name(fileName)) == NoError;
}

// Reads the whole file into block after its first `offset` bytes.
bool ReadWhole(IO::File& file, char* block, UInt64 length)
{
  // block is the address for the first file byte; AddImage has already stepped past the type
  // prefix. A length of zero succeeds without reading.
  UInt64 done = 0;
  while (done < length) {
    USize read = 0;
    const GSErrCode err = file.ReadBin(block + done, static_cast<USize>(length - done), &read);
    // A read may deliver fewer bytes than asked, hence the loop. Zero bytes means no progress, and
    // without this exit the loop could run forever.
    if (read == 0)
      return false;
    done += read;
    // An error reported together with the last bytes is tolerated, because the block is complete
    // by then.
    if (err != NoError && done < length)
      return false;
  }
  return true;
}

// Starts a section with every other field zero, so its sub-identifier is 0. The caller must add
// its rows and then call ACAPI_LibPart_EndSection.
void OpenSection(API_LibPartSectionType type)
{
  API_LibPartSection section = {};
  section.sectType = type;
  ACAPI_LibPart_NewSection(&section);
}

// A localization row: element `index` of `array` set to `text`.
std::string LocalizedRow(const char* array, int index, const char* text)
{
  // The index is written as given and GDL arrays count from 1, so callers pass their loop index
  // plus one. GDLStringText prepares the text to stand between the quotes.
  return StrFormat("%s[%d]\t= \"%s\"", array, index, GDLStringText(text).c_str());
}

struct LocalizedArray {
  const char* name;
  std::vector<const char*> texts;
};

// The scripts address these texts by position: stInfo[9] is "No article", and stToolTips[3] to [6]
// belong to the four scroll buttons. Inserting a text in the middle shifts every later number, so
// append new ones or adjust the rows that use them.
const LocalizedArray kUiTexts[] = {
    {"stToolTips", {"Previous page", "Next page", "First materials", "Previous material", "Next material",
                    "Last materials"}},
    {"stTabPage", {"Information", "2D Representation", "3D Representation"}},
    {"stInfo", {"Articles", "Article", "Code", "Name", "Quantity", "Unit price", "Total price",
                "Further information", "No article"}},
    {"stPage2D", {"Contour pen", "Fill pen", "Fill type", "Background pen", "Show text", "Font", "Font size (mm)",
                  "Text style", "Text pen", "Text rotation"}},
    {"stPage3D", {"Show 3D", "Shadow", "3D pen", "Model's own materials", "Materials", "Material"}},
};

// Rows that follow ui_dialog. The tab field stores 1, 2 or 3 in gs_ui_current_page, and these
// values must match the ui_page numbers in kUiPages.
const char* const kUiHeaderTail[] = {
    "ui_current_page gs_ui_current_page",
    "ui_page gs_ui_current_page",
    "ui_infield{3} \"gs_ui_current_page\", 0, 0, 330, 23,",
    "\t8, 2, 3, 3, 110, 23, 110, 23,",
    "\t1, stTabPage[1], 1,",
    "\t2, stTabPage[2], 2,",
    "\t3, stTabPage[3], 3",
    "ui_pict 1, 340, 2, 100, 23, 1\t\t!01_ofml_logo_30.png",
    "ui_button ui_prev, \"<<\", 280, 2, 25, 20 ui_tooltip stToolTips[1]",
    "ui_button ui_next, \">>\", 310, 2, 25, 20 ui_tooltip stToolTips[2]",
    "ui_separator 0,28, 444,28",
    "",
};

// The number after ui_pict or ui_pict_button is a picture's position in kUiPictures, so 15 shows
// "15_ui_pen3d.png". On page 3 the material list shows a window of rows: with nMat 10, nUiRows 5
// and uiScrollIdx 3 it runs from 3 to 7, the first at uiStartY. Names such as nUiRows and uiStartY
// are not set by these rows and must have values before they run.
const char* const kUiPages[] = {
    kRule,
    "! Information",
    kRule,
    "ui_page 1",
    "ui_outfield stInfo[1], 10, 40, 140, 18",
    "ui_outfield nListElem, 150, 40, 60, 18",
    "if nListElem > 1 then",
    "\tui_outfield stInfo[2], 10, 64, 140, 18",
    "\tui_infield \"item\", 150, 62, 80, 20",
    "endif",
    "if nListElem < 1 then",
    "\tui_outfield stInfo[9], 10, 90, 200, 18",
    "\tgoto \"endPage1\"",
    "endif",
    "ui_outfield stInfo[3], 10, 90, 80, 18",
    "ui_outfield ofmlListString[item][1], 90, 90, 140, 18",
    "ui_outfield stInfo[4], 10, 112, 80, 18",
    "if strlen(ofmlListString[item][2]) > 20 then",
    "\tui_outfield ofmlListString[item][2], 90, 112, 140, 54",
    "else",
    "\tui_outfield ofmlListString[item][2], 90, 112, 140, 18",
    "endif",
    "ui_outfield stInfo[5], 10, 170, 80, 18",
    "ui_outfield ofmlQuant[item], 90, 170, 140, 18",
    "ui_outfield stInfo[6], 10, 192, 80, 18",
    "ui_outfield str(ofmlListPrice[item], 1, 2) + \" \" + gs_list_currency, 90, 192, 140, 18",
    "ui_outfield stInfo[7], 10, 214, 80, 18",
    "ui_outfield str(ofmlQuant[item] * ofmlListPrice[item], 1, 2) + \" \" + gs_list_currency, 90, 214, 140, 18",
    "ui_outfield stInfo[8], 250, 40, 190, 18",
    "for i = 1 to nOfmlListData[item]",
    "\tui_outfield ofmlListString[item][nDefaultList + i], 250, 40 + i * 20, 190, 18",
    "next i",
    "\"endPage1\":",
    "",
    kRule,
    "! 2D Representation",
    kRule,
    "ui_page 2",
    "ui_pict 3, 10, 40, 20, 20, 1",
    "ui_outfield stPage2D[1], 35, 42, 120, 18",
    "ui_infield \"iContPen\", 160, 40, 45, 20",
    "ui_infield \"gs_cont_pen\", 210, 40, 30, 20",
    "ui_pict 4, 10, 66, 20, 20, 1",
    "ui_outfield stPage2D[2], 35, 68, 120, 18",
    "ui_infield \"iFillPen\", 160, 66, 45, 20",
    "ui_infield \"gs_fill_pen\", 210, 66, 30, 20",
    "ui_pict 5, 10, 92, 20, 20, 1",
    "ui_outfield stPage2D[3], 35, 94, 120, 18",
    "ui_infield \"gs_fill_type\", 160, 92, 80, 20",
    "ui_pict 6, 10, 118, 20, 20, 1",
    "ui_outfield stPage2D[4], 35, 120, 120, 18",
    "ui_infield \"iBackPen\", 160, 118, 45, 20",
    "ui_infield \"gs_back_pen\", 210, 118, 30, 20",
    "ui_separator 0, 146, 444, 146",
    "ui_infield \"bShowText\", 10, 154, 200, 18",
    "ui_outfield stPage2D[6], 35, 180, 120, 18",
    "ui_infield \"fontStyle\", 160, 178, 150, 20",
    "if bShowText then",
    "\tui_pict 8, 10, 204, 20, 20, 1",
    "else",
    "\tui_pict 7, 10, 204, 20, 20, 1",
    "endif",
    "ui_outfield stPage2D[7], 35, 206, 120, 18",
    "ui_infield \"fontSizeMM\", 160, 204, 60, 20",
    "ui_outfield stPage2D[8], 230, 206, 80, 18",
    "ui_infield{3} \"gs_text_style_bold\", 310, 202, 24, 24, 1, 9, 2, 1, 24, 24, 24, 24, 0, \"\", 0, 1, \"\", 1",
    "ui_infield{3} \"gs_text_style_italic\", 336, 202, 24, 24, 1, 10, 2, 1, 24, 24, 24, 24, 0, \"\", 0, 1, \"\", 1",
    "ui_infield{3} \"gs_text_style_underline\", 362, 202, 24, 24, 1, 11, 2, 1, 24, 24, 24, 24, 0, \"\", 0, 1, \"\", 1",
    "ui_infield{3} \"gs_text_style_strike\", 388, 202, 24, 24, 1, 12, 2, 1, 24, 24, 24, 24, 0, \"\", 0, 1, \"\", 1",
    "if bShowText then",
    "\tui_pict 13, 10, 230, 20, 20, 1",
    "else",
    "\tui_pict 14, 10, 230, 20, 20, 1",
    "endif",
    "ui_outfield stPage2D[9], 35, 232, 120, 18",
    "ui_infield \"iTextPen\", 160, 230, 45, 20",
    "ui_infield \"textPen\", 210, 230, 30, 20",
    "ui_outfield stPage2D[10], 250, 232, 80, 18",
    "ui_infield{3} \"typeTextRotation\", 330, 230, 110, 20,",
    "\t8, \"\", 3, 1, 0, 0, 0, 0,",
    "\t\"\", stTextRot[1], stTextRot[1],",
    "\t\"\", stTextRot[2], stTextRot[2],",
    "\t\"\", stTextRot[3], stTextRot[3]",
    "",
    kRule,
    "! 3D Representation",
    kRule,
    "ui_page 3",
    "ui_infield \"bShow3D\", 10, 40, 200, 18",
    "ui_infield \"gs_shadow\", 10, 62, 200, 18",
    "if bShow3D then",
    "\tui_pict 15, 220, 40, 20, 20, 1",
    "else",
    "\tui_pict 16, 220, 40, 20, 20, 1",
    "endif",
    "ui_outfield stPage3D[3], 245, 42, 80, 18",
    "ui_infield \"iPen3D\", 330, 40, 45, 20",
    "ui_infield \"pen3D\", 380, 40, 30, 20",
    "ui_infield \"bUseInternalMaterial\", 10, 84, 300, 18",
    "bGrey = not(bShow3D) | bUseInternalMaterial",
    "ui_groupbox stPage3D[5], 5, uiStartY - 10, 435, uiEndY - uiStartY + 20",
    "nLast = min(nMat, uiScrollIdx + nUiRows - 1)",
    "for i = max(1, uiScrollIdx) to nLast",
    "\tuiY = uiStartY + (i - max(1, uiScrollIdx)) * uiLineHeight",
    "\tui_outfield stPage3D[6] + \" \" + str(i, 1, 0), 15, uiY + 2, 110, 18, 4 * bGrey",
    "\tui_infield \"mat_\" + str(i, 1, 0), 130, uiY, 250, 22",
    "next i",
    "ui_pict_button ui_function, \"\", 17, 400, uiStartY, 24, 24, BUTTON_UI_START ui_tooltip stToolTips[3]",
    "ui_pict_button ui_function, \"\", 18, 400, uiStartY + 26, 24, 24, BUTTON_UI_UP ui_tooltip stToolTips[4]",
    "ui_pict_button ui_function, \"\", 19, 400, uiStartY + 52, 24, 24, BUTTON_UI_DOWN ui_tooltip stToolTips[5]",
    "ui_pict_button ui_function, \"\", 20, 400, uiStartY + 78, 24, 24, BUTTON_UI_END ui_tooltip stToolTips[6]",
};

// Emits one component per article, then one descriptor joining its further texts with line breaks.
// The doubled backslash puts the two characters \n into the script, where GDL reads them as the
// line break. Rows beginning with !! are comments in the script.
const char* const kPRRows[] = {
    kRule,
    "! Localization",
    kRule,
    "listPc\t= \"pcs\"",
    "",
    "",
    kRule,
    "! Database",
    kRule,
    "separator\t= \" | \"",
    "",
    "for i = 1 to nListElem",
    "\tcompTxtName\t= ofmlListString[i][2]",
    "\tcompTxtCode = ofmlListString[i][1]",
    "\tcomponent \tcompTxtName, ofmlQuant[i], listPc, 1, compTxtCode, \"\", \"\"",
    "",
    "\totherInfo = \"\"",
    "\tfor j = 1 to nOfmlListData[i]",
    "\t\tif otherInfo = \"\" then",
    "\t\t\totherInfo = ofmlListString[i][nDefaultList+j]",
    "\t\telse",
    "\t\t\totherInfo = otherInfo + \"\\n\" + ofmlListString[i][nDefaultList+j]",
    "\t\tendif",
    "\tnext j",
    "\tdescriptor otherInfo, compTxtCode, \"\"",
    "",
    "\t!!for j = 1 to nOfmlListData[i]",
    "\t!!\tdescriptor ofmlListString[i][nDefaultList+j], compTxtCode, \"\"",
    "\t!!next j",
    "next i",
    "",
};

// Taking the array by reference lets the compiler deduce its length, so a row added to a table is
// counted by itself. A plain pointer does not compile here.
template <std::size_t N>
constexpr std::size_t Count(const char* const (&)[N])
{
  return N;
}

// Copies length characters and adds the terminator, so a length of 0 gives an empty string. The
// caller owns the result and must release it with delete[].
char* NewText(const char* from, std::size_t length)
{
  char* text = new char[length + 1];
  std::memcpy(text, from, length);
  text[length] = '\0';
  return text;
}

// Compares ranges instead of calling isalpha, so the result does not depend on the locale and
// bytes above 127, which may be negative as char, are simply rejected.
bool IsAsciiLetter(char ch)
{
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

}  // namespace

// Writes one picture section whose content is the MIME type, a zero byte and then the unchanged
// file bytes. For "image/png" the file data therefore starts at offset 10. The section is opened
// before the file is examined, so a false result still leaves an opened and closed section behind.
bool CGDLCreator::AddImage(int subIdent, unsigned int sectType, IO::Location file)
{
  API_LibPartSection section = {};
  section.sectType = static_cast<Int32>(sectType);
  section.subIdent = static_cast<Int16>(subIdent);
  ACAPI_LibPart_NewSection(&section);

  bool written = false;
  try {
    const GX::Image image(file);
    const std::string mime = FTM::FileTypeManager::GetMimeType(image.GetImageTypeID());
    IO::File picture(file);
    UInt64 length = 0;
    // The block's size must fit the host's byte count.
    const UInt64 limit = static_cast<UInt64>(std::numeric_limits<Int32>::max()) - mime.size() - 1;
    // The order matters: length is only compared once GetDataLength has filled it, and the file is
    // opened last, so the Close below is reached only for an open file.
    if (picture.GetStatus() == NoError && picture.GetDataLength(&length) == NoError && length <= limit &&
        picture.Open(IO::File::ReadMode) == NoError) {
      std::vector<char> block(mime.size() + 1 + length);
      std::memcpy(block.data(), mime.data(), mime.size());
      block[mime.size()] = '\0';
      if (ReadWhole(picture, block.data() + mime.size() + 1, length)) {
        ACAPI_LibPart_WriteSection(static_cast<Int32>(block.size()), block.data());
        written = true;
      }
      picture.Close();
    }
  } catch (const std::bad_alloc&) {
    written = false;
  }
  // Stands after the catch so that the section is also closed when the picture cannot be read or
  // memory runs out.
  ACAPI_LibPart_EndSection();
  return written;
}

// counter holds how many pictures are already written, so the next one gets counter + 1. It
// advances only on success; 2 reports a failure.
int CGDLCreator::AddUiImage(int& counter, const char* fileName)
{
  IO::Location location;
  if (!UiPictureLocation(fileName, &location))
    return 2;
  if (!AddImage(counter + 1, API_SectGDLPict, location))
    return 2;
  ++counter;
  return 0;
}

// Stops at the first failure with its code. The counter must come in as 0 for the pictures to get
// the numbers 1 to 20 that the interface script uses.
int CGDLCreator::CreateImageUiList(int& counter)
{
  for (const char* name : kUiPictures)
    if (int err = AddUiImage(counter, name))
      return err;
  return 0;
}

// Numbers the pictures on from pictOffset: with an offset of 20 the third path becomes picture 23.
// An empty path is handed on as an empty location, not skipped, and the first failure ends the
// list.
int CGDLCreator::CreateImageTextureList(const std::vector<std::string>& paths, int pictOffset)
{
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const IO::Location location = paths[i].empty() ? IO::Location() : IO::Location(paths[i].c_str());
    if (!AddImage(pictOffset + 1 + static_cast<int>(i), API_SectGDLPict, location))
      return 2;
  }
  return 0;
}

// Looks for each texture beside the model file. Materials without a texture name add no entry, so
// a position in the result counts textured materials, not all materials. A name that cannot be
// used still adds an empty string, which keeps the later positions right.
std::vector<std::string> CGDLCreator::TexturePicturePaths(const Simple3dsScene& scene, const IO::Location& modelFile)
{
  std::vector<std::string> paths;
  IO::Location folder = modelFile;
  const bool haveFolder = !folder.IsEmpty() && folder.DeleteLastLocalName() == NoError;
  for (const Simple3dsMaterial& material : scene.materials) {
    const std::string& mapName = material.texture.name;
    if (mapName.empty())
      continue;
    std::string path;
    // A fresh copy for each material, because AppendToLocal changes the location it is called on.
    IO::Location picture = folder;
    if (haveFolder && IO::Name(mapName.c_str()).IsLegal() && picture.AppendToLocal(IO::Name(mapName.c_str())) == NoError) {
      // A missing file is kept: it fails where its picture is read.
      std::error_code ignored;
      // symlink_status looks at the entry itself instead of following it, and the error_code form
      // does not throw for a missing file. A symbolic link leaves the path empty.
      if (!std::filesystem::is_symlink(std::filesystem::symlink_status(picture.ToPath(), ignored)))
        path = picture.ToPath();
    }
    paths.push_back(path);
  }
  return paths;
}

int CGDLCreator::CreatePrevPict()
{
  IO::Location location;
  if (!UiPictureLocation("prevpict.png", &location))
    return 2;
  return AddImage(0, API_SectInfoGIF, location) ? 0 : 2;
}

int CGDLCreator::CreatePR()
{
  OpenSection(API_SectPrScript);
  AddRows(kPRRows, Count(kPRRows));
  ACAPI_LibPart_EndSection();
  return 0;
}

// Writes the text arrays first, since the header and page rows read them, then the dialog title,
// the tabs and the pages. A null title gives an empty dialog name.
int CGDLCreator::CreateUI(const GS::uchar_t* title)
{
  OpenSection(API_SectUIScript);
  AddRow(kRule);
  AddRow("! Localization");
  AddRow(kRule);
  for (const LocalizedArray& array : kUiTexts) {
    AddRow(StrFormat("dim %s[%zu]", array.name, array.texts.size()).c_str());
    for (std::size_t i = 0; i < array.texts.size(); ++i)
      AddRow(LocalizedRow(array.name, static_cast<int>(i + 1), array.texts[i]).c_str());
    AddRow("");
  }

  AddRow("");
  AddRow(kRule);
  AddRow("! Header");
  AddRow(kRule);
  // The title stands between backquotes in the script, so GDLStringText is told to prepare it for
  // that delimiter.
  const std::string shownTitle =
      title != nullptr ? GDLStringText(GS::UniString(title).ToCStr().Get(), '`') : std::string();
  AddRow(StrFormat("ui_dialog `%s`", shownTitle.c_str()).c_str());
  AddRows(kUiHeaderTail, Count(kUiHeaderTail));
  AddRows(kUiPages, Count(kUiPages));
  ACAPI_LibPart_EndSection();
  return 0;
}

// Cuts out the field beginning at start and returns where the next one begins. A semicolon inside
// quotes does not separate, and the quotes stay in the field: "a;b";c from 0 yields "a;b" with its
// quotes and returns 6. An unclosed quote extends the field to the end of the text. The caller
// owns *field and frees it with delete[].
int CGDLCreator::GetSubStr(const char* text, int start, char** field)
{
  const int length = static_cast<int>(std::strlen(text));
  if (start < 0)
    start = 0;
  if (start > length)
    start = length;
  bool quoted = false;
  int end = start;
  for (; end < length; ++end) {
    if (text[end] == '"')
      quoted = !quoted;
    else if (text[end] == ';' && !quoted)
      break;
  }
  *field = NewText(text + start, static_cast<std::size_t>(end - start));
  // At the end of the text the length is returned, so further calls yield empty fields instead of
  // reading past the terminator.
  return end < length ? end + 1 : length;
}

// Filters in place, keeping digits, minus signs and points and turning commas into points: "12,50
// EUR" becomes "12.50". The write position never overtakes the read position, and the pointer
// itself is unchanged, so its owner can still free it.
void CGDLCreator::ParsePrice(char** text)
{
  char* out = *text;
  for (const char* in = *text; *in != '\0'; ++in) {
    const char ch = *in;
    if ((ch >= '0' && ch <= '9') || ch == '-' || ch == '.')
      *out++ = ch;
    else if (ch == ',')
      *out++ = '.';
  }
  *out = '\0';
}

// The counterpart to ParsePrice, also in place: only ASCII letters remain, so "12,50 EUR" becomes
// "EUR", and a text without letters becomes empty.
void CGDLCreator::ParseCurrency(char** text)
{
  char* out = *text;
  for (const char* in = *text; *in != '\0'; ++in)
    if (IsAsciiLetter(*in))
      *out++ = *in;
  *out = '\0';
}

// One line of at most 1023 characters into the line buffer, without its line
// feed; a longer line comes as several.
bool CGDLCreator::ReadLine(std::istream& stream)
{
  if (!stream)
    return false;
  stream.getline(m_lineBuffer, sizeof m_lineBuffer);
  // gcount includes the extracted line feed, so an empty line counts 1 and is still a line. Zero
  // means that nothing was left to read.
  if (stream.gcount() == 0)
    return false;
  // getline sets the fail bit when the buffer fills before a line feed. Clearing it lets the next
  // call continue with the rest of the same line.
  if (stream.fail() && !stream.eof())
    stream.clear();
  return true;
}

// Reads one article and its further texts. The call ends on the line after them, which may already
// start the next article, so pass readFirst as false to go on from the buffer; true would discard
// that line. After a refused price the buffer still holds the same line, and only true gets past
// it.
bool CGDLCreator::ReadArticle(std::istream& stream, Article* article, bool readFirst)
{
  if (readFirst && !ReadLine(stream))
    return false;
  // An article line starts with a quote; other lines before it are skipped.
  while (m_lineBuffer[0] != '"')
    if (!ReadLine(stream))
      return false;

  // The first field is read only to move past it. The others are code, name, quantity and two
  // prices, and missing ones come out empty. The smart pointers free the arrays on every return.
  std::unique_ptr<char[]> fields[6];
  int position = 0;
  for (auto& field : fields) {
    char* text = nullptr;
    position = GetSubStr(m_lineBuffer, position, &text);
    field.reset(text);
  }
  char* price = fields[4].get();
  char* price2 = fields[5].get();
  ParsePrice(&price);
  ParsePrice(&price2);
  if (price[0] == '\0')
    return false;
  const double priceValue = StrToD(price, nullptr);
  const double price2Value = StrToD(price2, nullptr);
  // A price that is not finite ("1" followed by 400 zeros) is no price.
  if (!std::isfinite(priceValue) || !std::isfinite(price2Value))
    return false;
  // Where long has 64 bits, a quantity of 3000000000 is stored as 2147483647 by the limits below;
  // where it has 32 bits, those comparisons are never true.
  const long quantity = StrToL(fields[3].get(), nullptr, 10);

  // Nothing is stored before this point, so a false result leaves the caller's article as it was.
  article->code = fields[1].get();
  article->name = fields[2].get();
  article->quantity = quantity > std::numeric_limits<Int32>::max()   ? std::numeric_limits<Int32>::max()
                      : quantity < std::numeric_limits<Int32>::min() ? std::numeric_limits<Int32>::min()
                                                                      : static_cast<Int32>(quantity);
  article->price = priceValue;
  article->price2 = price2Value;
  article->lines.clear();

  // ReadLine strips the line feed but not a carriage return, so a lone semicolon arrives as ; and
  // \r and closes the article. Running out of input also ends it, and the article still counts.
  while (ReadLine(stream)) {
    if ((m_lineBuffer[0] == ';' && m_lineBuffer[1] == '\r') || m_lineBuffer[0] == '"')
      break;
    // A further text stands between two leading and two trailing characters.
    const std::size_t length = std::strlen(m_lineBuffer);
    // The check keeps length - 4 from wrapping around. A line of ;"Oak" and \r has 7 characters,
    // giving the 3 of Oak; exactly 4 characters give an empty text.
    if (length >= 4)
      article->lines.emplace_back(m_lineBuffer + 2, length - 4);
  }
  return true;
}
