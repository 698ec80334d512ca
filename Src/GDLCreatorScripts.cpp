// The 2D, master and parameter scripts: fixed templates in which only the
// box, the material count and the text-rotation texts change from part to part.
#include "GDLCreator.h"
#include "NumText.h"

namespace {

// A GDL comment line, since ! starts one; the tables repeat it around their headings.
const char* const kRule = "! ------------------------------------------------------------------------------";

// The three choices of the text rotation (readable, horizontal, with the
// object), which the parameter script offers as the value list of
// typeTextRotation; the first one is also that parameter's default.
constexpr short kTextRotationListId = 32537;

// Yields the text ready to stand between backticks, the quote that CreateMaster puts around it;
// both must use the same sign. A missing item is treated as an empty text.
std::string TextRotationText(int index)
{
  char text[API_UniLongNameLen] = {};
  if (!ACAPI_Resource_GetLocStr(text, sizeof text, kTextRotationListId, static_cast<short>(index)))
    text[0] = '\0';
  return GDLStringText(text, '`');
}

// Starts a script section; the rows that follow belong to it until ACAPI_LibPart_EndSection, so
// each Create method closes its section before it returns.
void OpenSection(API_LibPartSectionType type)
{
  API_LibPartSection section = {};
  section.sectType = type;
  ACAPI_LibPart_NewSection(&section);
}

// In readable mode a text is turned by a further 180 degrees when its total angle lies in the half
// circle after gs_readable_angle: with 90 as the limit, 200 is turned and 45 is not. Horizontal
// mode rotates by the opposite of the view and symbol angle, or by the angle itself if the symbol
// is mirrored. nTrans counts the add2 and the rot2 of each pass, so that del removes both before
// the next text. The style value is a sum of bits: bold with underline gives 1 + 4 = 5.
const char* const k2DHead[] = {
    "",
    kRule,
    "! General Settings",
    kRule,
    "unID = 1",
    "",
    kRule,
    "! Hotspots",
    kRule,
    "hotspot2 0,\t\t0,\tunID \t: unID = unID + 1",
    "hotspot2 A,\t\t0,\tunID \t: unID = unID + 1",
    "hotspot2 A,\t\tB,\tunID \t: unID = unID + 1",
    "hotspot2 0,\t\tB,\tunID \t: unID = unID + 1",
    "hotspot2 A/2,\tB/2,unID \t: unID = unID + 1",
    "",
    kRule,
    "! Text",
    kRule,
    "if bShowText then",
    "\tpen textPen",
    "\tangleViewRot = 0",
    "\tqq = REQUEST (\"View_Rotangle\", \"\", angleViewRot)",
    "\tdefine style textstyle\tfontStyle, 10/GLOB_SCALE*fontSizeMM, 5, gs_text_style_bold + 2 * "
    "gs_text_style_italic + 4 * gs_text_style_underline + 128 * gs_text_style_strike",
    "\tstyle textstyle",
    "",
    "\tfor i = 1 to nElem2D",
    "\t\tadd2 stringCenterPos[i][1], stringCenterPos[i][2]",
    "\t\tnTrans = 1",
    "\t\ttotalRotate = (SYMB_ROTANGLE + angleViewRot + stringAngle[i]) MOD 360",
    "\t\tif typeTextRotation_m = 2 then\t\t\t\t! Readable",
    "\t\t\trot2 180 * (totalRotate > (gs_readable_angle + eps) & totalRotate < (gs_readable_angle + 180 + eps)) + "
    "stringAngle[i] \t! 1/0",
    "\t\t\tnTrans = nTrans + 1",
    "\t\telse",
    "\t\t\tif typeTextRotation_m = 1 then\t\t\t\t\t\t\t! Horizontal",
    "\t\t\t\ttotalRotate = (SYMB_ROTANGLE + angleViewRot) MOD 360",
    "\t\t\t\trot2 totalRotate * (SYMB_MIRRORED - not(SYMB_MIRRORED))\t! 1/-1",
    "\t\t\t\tnTrans = nTrans + 1",
    "\t\t\telse",
    "\t\t\t\trot2 totalRotate",
    "\t\t\t\tnTrans = nTrans + 1",
    "\t\t\tendif",
    "\t\tendif",
    "\t\ttext2 0, 0, string_2d[i]",
    "\t\tdel nTrans",
    "\tnext i",
    "endif",
    "",
    "",
    kRule,
    "! 2D Datas",
    kRule,
    "pen gs_cont_pen",
    "fill gs_fill_type",
    "",
};

// DEL 1 removes the ADD2 that Create2D writes just before these rows, so the projection is drawn
// from the plain origin. The model is projected twice, first with the contour pen and then with
// the fill pen, the fill and its background pen.
const char* const k2DTail[] = {
    "DEL 1",
    "pen gs_cont_pen",
    "PROJECT2{3} 3, 270, 2 + 16 + 32 + 256 + 1024 + 2048, 8, 0",
    "pen gs_fill_pen",
    "fill gs_fill_type",
    "PROJECT2{3} 3, 270, 3 + 16 + 32 + 256, 4, gs_back_pen",
};

// The row count works out as int((260 - 115) / 26) = 5. The dim of stTextRot has to stay the last
// row, because CreateMaster writes the three assignments directly after it. Text display is
// switched off when the part has no texts.
const char* const kMasterDefinitions[] = {
    "",
    kRule,
    "! Definitions",
    kRule,
    "BUTTON_UI_START\t= 1500",
    "BUTTON_UI_UP\t= 1501",
    "BUTTON_UI_DOWN\t= 1502",
    "BUTTON_UI_END\t= 1503",
    "",
    "uiStartY\t\t= 115",
    "uiEndY\t\t\t= 260",
    "uiLineHeight\t= 26",
    "nUiRows\t\t\t= int((uiEndY-uiStartY)/uiLineHeight)",
    "nDefaultList\t= 2",
    "",
    "if not(nElem2D) then bShowText = 0",
    "",
    kRule,
    "! Localization",
    kRule,
    "dim\tstTextRot[3]",
};

// GLOB_MODPAR_NAME holds the parameter just edited and so decides which partner of a pair is
// copied to the other. For the rotation, text i stands for the number 3 - i: texts 1, 2, 3 give 2,
// 1, 0, and stTextRot[3 - m] leads back. The number is first limited to 0 to 2, which keeps that
// index within 1 to 3. Pen numbers are held to 1 to 255, but the background pen may go down to -1.
// The GLOB_CONTEXT conditions are commented out together with their endif rows, so the blocks
// between them run in every context.
const char* const kVLHead[] = {
    "lock \"A\", \"B\", \"ZZYZX\"",
    "parameters ac_bottomlevel = 0, ac_toplevel = ZZYZX",
    "",
    kRule,
    "! Text Style",
    kRule,
    "dim fontNames[]",
    "n = request(\"FONTNAMES_LIST\", \"\", fontNames)",
    "values \"fontStyle\" fontNames, custom",
    "",
    "Dot_in_mm = 25.4 / 72",
    "",
    "if GLOB_MODPAR_NAME = \"fontSizePoint\" then",
    "\tif fontSizePoint < EPS then",
    "\t\tfontSizePoint = 1",
    "\t\tparameters fontSizePoint = fontSizePoint",
    "\tendif",
    "\tfontSizeMM = fontSizePoint * Dot_in_mm",
    "\tparameters fontSizeMM = fontSizeMM",
    "else",
    "\tif fontSizeMM < EPS then",
    "\t\tfontSizeMM = 1",
    "\t\tparameters fontSizeMM = fontSizeMM",
    "\tendif",
    "\tfontSizePoint = fontSizeMM / Dot_in_mm",
    "\tparameters fontSizePoint = fontSizePoint",
    "endif",
    "",
    "values \"typeTextRotation\" stTextRot",
    "values \"typeTextRotation_m\" 2, 1, 0",
    "if GLOB_MODPAR_NAME = \"typeTextRotation\" then",
    "\ttypeTextRotation_m = 0",
    "\tfor i = 1 to vardim1(stTextRot)",
    "\t\tif typeTextRotation = stTextRot[i] then",
    "\t\t\ttypeTextRotation_m = 3 - i",
    "\t\t\ti = vardim1(stTextRot)",
    "\t\tendif",
    "\tnext i",
    "\tparameters typeTextRotation_m = typeTextRotation_m",
    "else",
    "\ttypeTextRotation_m = max(min(typeTextRotation_m,2),0)",
    "\tparameters typeTextRotation = stTextRot[3-typeTextRotation_m]",
    "endif",
    "",
    "!if GLOB_CONTEXT = 1 | GLOB_CONTEXT = 5 then",
    "\tif not(nElem2D) then",
    "\t\thideparameter\t\"bShowText\"",
    "\t\tlock\t\t\t\"bShowText\"",
    "\tendif",
    "",
    "\tif not(bShowText) then",
    "\t\thideparameter\t\"textPen\",",
    "\t\t\t\t\t\t\"iTextPen\",",
    "\t\t\t\t\t\t\"fontStyle\",",
    "\t\t\t\t\t\t\"fontSizeMM\",",
    "\t\t\t\t\t\t\"fontSizePoint\",",
    "\t\t\t\t\t\t\"typeTextRotation\",",
    "\t\t\t\t\t\t\"typeTextRotation_m\",",
    "\t\t\t\t\t\t\"gs_text_style_bold\",",
    "\t\t\t\t\t\t\"gs_text_style_italic\",",
    "\t\t\t\t\t\t\"gs_text_style_underline\",",
    "\t\t\t\t\t\t\"gs_text_style_strike\",",
    "\t\t\t\t\t\t\"gs_readable_angle\"",
    "",
    "\t\tlock\t\t\t\"textPen\",",
    "\t\t\t\t\t\t\"iTextPen\",",
    "\t\t\t\t\t\t\"fontStyle\",",
    "\t\t\t\t\t\t\"fontSizeMM\",",
    "\t\t\t\t\t\t\"fontSizePoint\",",
    "\t\t\t\t\t\t\"typeTextRotation\",",
    "\t\t\t\t\t\t\"typeTextRotation_m\",",
    "\t\t\t\t\t\t\"gs_text_style_bold\",",
    "\t\t\t\t\t\t\"gs_text_style_italic\",",
    "\t\t\t\t\t\t\"gs_text_style_underline\",",
    "\t\t\t\t\t\t\"gs_text_style_strike\",",
    "\t\t\t\t\t\t\"gs_readable_angle\"",
    "",
    "\telse",
    "",
    "\t\tif GLOB_MODPAR_NAME = \"iTextPen\" then",
    "\t\t\tiTextPen \t= min(max(iTextPen, 1), 255)",
    "\t\t\ttextPen\t\t= iTextPen",
    "\t\t\tparameters iTextPen = iTextPen, textPen = textPen",
    "\t\telse",
    "\t\t\ttextPen\t\t= max(textPen, 1)",
    "\t\t\tiTextPen\t= textPen",
    "\t\t\tparameters iTextPen = iTextPen, textPen = textPen",
    "\t\tendif",
    "",
    "\tendif",
    "!endif",
    "",
    "",
    kRule,
    "! 2D Representation",
    kRule,
    "!if GLOB_CONTEXT = 1 | GLOB_CONTEXT = 5 then",
    "\t! -------Contour--------------------",
    "\tif GLOB_MODPAR_NAME = \"iContPen\" then",
    "\t\tiContPen\t= min(max(iContPen, 1), 255)",
    "\t\tgs_cont_pen\t= iContPen",
    "\t\tparameters iContPen = iContPen, gs_cont_pen = gs_cont_pen",
    "\telse",
    "\t\tgs_cont_pen\t= max(gs_cont_pen, 1)",
    "\t\tiContPen\t= gs_cont_pen",
    "\t\tparameters iContPen = iContPen, gs_cont_pen = gs_cont_pen",
    "\tendif",
    "",
    "\t! -------Fill Pen--------------------",
    "\tif GLOB_MODPAR_NAME = \"iFillPen\" then",
    "\t\tiFillPen\t= min(max(iFillPen, 1), 255)",
    "\t\tgs_fill_pen\t= iFillPen",
    "\t\tparameters iFillPen = iFillPen, gs_fill_pen = gs_fill_pen",
    "\telse",
    "\t\tgs_fill_pen\t= max(gs_fill_pen, 1)",
    "\t\tiFillPen\t= gs_fill_pen",
    "\t\tparameters iFillPen = iFillPen, gs_fill_pen = gs_fill_pen",
    "\tendif",
    "",
    "\t! -------Fill Back Pen--------------------",
    "\tif GLOB_MODPAR_NAME = \"iBackPen\" then",
    "\t\tiBackPen\t= min(max(iBackPen, -1), 255)",
    "\t\tgs_back_pen\t= iBackPen",
    "\t\tparameters iBackPen = iBackPen, gs_back_pen = gs_back_pen",
    "\telse",
    "\t\tgs_back_pen\t= max(gs_back_pen, -1)",
    "\t\tiBackPen\t= gs_back_pen",
    "\t\tparameters iBackPen = iBackPen, gs_back_pen = gs_back_pen",
    "\tendif",
    "!endif",
    "",
    "",
    kRule,
    "! 3D Representation",
    kRule,
    "! if GLOB_CONTEXT = 1 | GLOB_CONTEXT = 5 then",
};

// These rows read matNames, so they must come after the rows in which CreateVL fills it. The
// material parameters are hidden and locked in two cases: 3D display is off, which sets bLockMat,
// or the internal materials are in use. The UI rows at the end all start with ! and have no
// effect.
const char* const kVLTail[] = {
    "",
    "\tbLockMat = 0",
    "\tif not(bShow3D) then",
    "\t\thideparameter\t\"pen3D\", \"iPen3D\", \"gs_shadow\", \"bUseInternalMaterial\", \"mat\", \"nMat\"",
    "\t\tlock\t\t\t\"pen3D\", \"iPen3D\", \"gs_shadow\", \"bUseInternalMaterial\", \"mat\", \"nMat\"",
    "\t\tbLockMat = 1",
    "\tendif",
    "",
    "\tif GLOB_MODPAR_NAME = \"iPen3D\" then",
    "\t\tiPen3D \t= min(max(iPen3D, 1), 255)",
    "\t\tpen3D\t= iPen3D",
    "\t\tparameters iPen3D = iPen3D, pen3D = pen3D",
    "\telse",
    "\t\tpen3D\t= max(pen3D, 1)",
    "\t\tiPen3D\t= pen3D",
    "\t\tparameters iPen3D = iPen3D, pen3D = pen3D",
    "\tendif",
    "",
    "\tif bLockMat | bUseInternalMaterial then",
    "\t\tfor i = 1 to vardim1(matNames)",
    "\t\t\thideparameter\tmatNames[i]",
    "\t\t\tlock\t\t\tmatNames[i]",
    "\t\tnext i",
    "\tendif",
    "!endif",
    "",
    "",
    kRule,
    "! UI",
    kRule,
    "!values \"gs_ui_current_page\" 1, 2, 3",
    "",
    "!if not(bUseInternalMaterial) then",
    "!\tif GLOB_UI_BUTTON_ID = BUTTON_UI_START\tthen uiScrollIdx = 1",
    "!\tif GLOB_UI_BUTTON_ID = BUTTON_UI_UP\t\tthen uiScrollIdx = max (uiScrollIdx-1, 1)",
    "!\tif GLOB_UI_BUTTON_ID = BUTTON_UI_DOWN\tthen uiScrollIdx = min (uiScrollIdx+1, nMat-(nUiRows-1))",
    "!\tif GLOB_UI_BUTTON_ID = BUTTON_UI_END\tthen uiScrollIdx = nMat-(nUiRows-1)",
    "!endif",
    "",
    "!uiScrollIdx = max(1, uiScrollIdx)",
    "!parameters uiScrollIdx = uiScrollIdx",
    "",
    "!for i = 1 to vardim1(nOfmlListData)",
    "!\tput i",
    "!next i",
    "!if nsp > 0 then values \"item\" get (nsp)",
};

// Takes the length from the array type at compile time, so a row added to a table needs no count
// changed elsewhere. A plain pointer would not compile here.
template <std::size_t N>
constexpr std::size_t Count(const char* const (&)[N])
{
  return N;
}

}  // namespace

int CGDLCreator::Create2D(API_Box3D* box)
{
  OpenSection(API_Sect2DScript);
  AddRows(k2DHead, Count(k2DHead));
  // Moves the corner xMin, yMin of the box to the origin, where the hotspots at 0 and A, B expect
  // it. A box starting at -2, 1.5 gives a shift of 2, -1.5.
  AddRow(StrFormat("ADD2 %f, %f", -box->xMin, -box->yMin).c_str());
  AddRows(k2DTail, Count(k2DTail));
  ACAPI_LibPart_EndSection();
  return 0;
}

// GDL runs the master script ahead of the other scripts, which is why EPS and stTextRot are
// defined here for the 2D and parameter scripts. The box size is written as plain numbers,
// matching the sizes that CreateParameters stores.
int CGDLCreator::CreateMaster(API_Box3D* box)
{
  OpenSection(API_Sect1DScript);
  AddRow("EPS = 0.0001");
  AddRow(StrFormat("A = %f", box->xMax - box->xMin).c_str());
  AddRow(StrFormat("B = %f", box->yMax - box->yMin).c_str());
  AddRow(StrFormat("ZZYZX = %f", box->zMax - box->zMin).c_str());
  AddRows(kMasterDefinitions, Count(kMasterDefinitions));
  // The order matters as much as the texts: the parameter script derives typeTextRotation_m from
  // the position in this array, which starts at 1 in GDL.
  for (int i = 1; i <= 3; ++i)
    AddRow(StrFormat("\tstTextRot[%d]\t= `%s`", i, TextRotationText(i).c_str()).c_str());
  ACAPI_LibPart_EndSection();
  return 0;
}

// The count must be the one given to CreateParameters, so that each name listed here has its
// parameter.
int CGDLCreator::CreateVL(int materialCount)
{
  OpenSection(API_SectVLScript);
  AddRows(kVLHead, Count(kVLHead));
  // With 2 materials this writes a dim for 2 entries, then "mat_1" and "mat_2"; with none, no
  // array of length 0 is declared.
  if (materialCount > 0) {
    AddRow(StrFormat("dim matNames[%d]", materialCount).c_str());
    for (int j = 1; j <= materialCount; ++j)
      AddRow(StrFormat("\tmatNames[%d]\t\t= \"mat_%d\"", j, j).c_str());
  }
  AddRows(kVLTail, Count(kVLTail));
  ACAPI_LibPart_EndSection();
  return 0;
}
