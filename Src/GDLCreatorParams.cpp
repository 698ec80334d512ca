// The parameter list of a generated part: 34 fixed parameters for its size,
// its 2D and text representation, its 3D settings and its material choice,
// then one material parameter per material of the model.
#include <cstring>
#include "GDLCreator.h"
#include "NumText.h"

namespace {

// String lists of the add-on's resource module.
constexpr short kTextRotationListId = 32537;
// Item n of this list describes parameter n, so the list and the slot numbers in CreateParameters
// must stay in step.
constexpr short kDescriptionListId = 32538;
// The fixed parameters fill slots 1 to 34 and material j follows at 34 + j, so one more fixed
// parameter means raising this number as well.
constexpr int kFixedParameters = 34;

// Item `index` of a string list; empty when the item is missing.
std::string ListItem(short listId, int index)
{
  char text[API_UniLongNameLen] = {};
  if (!ACAPI_Resource_GetLocStr(text, sizeof text, listId, static_cast<short>(index)))
    text[0] = '\0';
  return text;
}

std::string Description(int parameterNumber)
{
  return ListItem(kDescriptionListId, parameterNumber);
}

// Releases the record handle with the array values of its records when the
// list is done with, also when building a description runs out of memory.
class Records {
public:
  // Takes over the handle. The count must be the number of records allocated, since the destructor
  // walks that many.
  Records(GSHandle handle, int count) : records_(reinterpret_cast<API_AddParType**>(handle)), count_(count) {}
  ~Records()
  {
    for (int i = 0; i < count_; ++i) {
      API_AddParType& par = (*records_)[i];
      // The type mode is tested first because value also holds numbers and strings, which must not
      // be read as a handle. A record not yet filled is all zeros from the cleared allocation and
      // is passed over.
      if (par.typeMod == API_ParArray && par.value.array != nullptr)
        BMKillHandle(&par.value.array);
    }
    GSHandle handle = reinterpret_cast<GSHandle>(records_);
    // The record block goes last, as the array handles can be reached only through it.
    BMKillHandle(&handle);
  }
  Records(const Records&) = delete;
  Records& operator=(const Records&) = delete;

  API_AddParType** Get() const { return records_; }
  // Numbers start at 1, as in the description list, so number 1 is element 0. The caller must keep
  // to the range 1 to count.
  API_AddParType* operator[](int number) const { return &(*records_)[number - 1]; }

private:
  API_AddParType** records_;
  int count_;
};

// A memory handle of this call, released when the call ends.
class LocalHandle {
public:
  explicit LocalHandle(GSHandle handle = nullptr) : handle_(handle) {}
  ~LocalHandle() { BMKillHandle(&handle_); }
  LocalHandle(const LocalHandle&) = delete;
  LocalHandle& operator=(const LocalHandle&) = delete;

  GSHandle& Get() { return handle_; }

private:
  GSHandle handle_;
};

}  // namespace

// Fills one single-value record. Only the string type uses text, with null taken as empty; the
// other types take value, so titles are passed a 0.
void CGDLCreator::AddParameter(API_AddParType* par, API_AddParID type, unsigned short flags, const char* name,
                               const char* description, double value, const char* text)
{
  par->typeID = type;
  par->typeMod = API_ParSimple;
  par->flags = flags;
  CHTruncate(name, par->name, API_NameLen);
  CHANSI2Unicode(description, -1, par->uDescname, API_UniLongNameLen);
  if (type == APIParT_CString)
    CHANSI2Unicode(text != nullptr ? text : "", -1, par->value.uStr, API_UniLongNameLen);
  else
    par->value.real = value;
}

// Fills one array record with dim1 rows and dim2 columns. The record gets its own copy of the
// values: the caller still releases valueHandle, while Records releases the copy.
GSErrCode CGDLCreator::AddParameterArray(API_AddParType* par, API_AddParID type, unsigned short flags,
                                         const char* name, const char* description, int dim1, int dim2,
                                         GSHandle* valueHandle)
{
  par->typeID = type;
  par->typeMod = API_ParArray;
  par->flags = flags;
  par->dim1 = dim1;
  par->dim2 = dim2;
  CHTruncate(name, par->name, API_NameLen);
  CHANSI2Unicode(description, -1, par->uDescname, API_UniLongNameLen);
  // Set before the copy because typeMod already says array, and the Records destructor looks at
  // this field even if the copy fails.
  par->value.array = nullptr;
  return BMHandleToHandle(*valueHandle, &par->value.array);
}

// Builds the records in slot order, turns them into one parameter section and adds that to the
// library part. Returns 0 on success and 2 on failure; the holder objects release the memory on
// either path.
int CGDLCreator::CreateParameters(API_LibPart* libPart, int materialCount, int textCount, API_Box3D* box)
{
  if (materialCount < 0 || textCount < 0 || materialCount > 0xFFFF || textCount > 0xFFFF)
    return 2;
  // With 3 materials there are 37 records, and mat_1 to mat_3 take slots 35 to 37.
  const int count = kFixedParameters + materialCount;
  GSHandle recordHandle = BMAllocateHandle(static_cast<GSSize>(count * sizeof(API_AddParType)), ALLOCATE_CLEAR, 0);
  if (recordHandle == nullptr || BMError() != NoError) {
    BMKillHandle(&recordHandle);
    return 2;
  }
  const Records records(recordHandle, count);
  auto par = [&](int number) { return records[number]; };

  const double pen = m_pen, fillPen = m_fillPen, backPen = m_backPen, fill = m_fill, surface = m_surface;
  AddParameter(par(1), APIParT_Length, 0, "ZZYZX", Description(1).c_str(), box->zMax - box->zMin, nullptr);
  AddParameter(par(2), APIParT_Title, 0, "gs_2D_representation", Description(2).c_str(), 0, nullptr);
  AddParameter(par(3), APIParT_PenCol, 1, "gs_cont_pen", Description(3).c_str(), pen, nullptr);
  // Each pen in this list has an integer partner with the same start value; the parameter script
  // copies whichever one was edited to the other.
  AddParameter(par(4), APIParT_Integer, 0x81, "iContPen", Description(4).c_str(), pen, nullptr);
  AddParameter(par(5), APIParT_FillPat, 1, "gs_fill_type", Description(5).c_str(), fill, nullptr);
  AddParameter(par(6), APIParT_PenCol, 1, "gs_fill_pen", Description(6).c_str(), fillPen, nullptr);
  AddParameter(par(7), APIParT_Integer, 0x81, "iFillPen", Description(7).c_str(), fillPen, nullptr);
  AddParameter(par(8), APIParT_PenCol, 1, "gs_back_pen", Description(8).c_str(), backPen, nullptr);
  AddParameter(par(9), APIParT_Integer, 0x81, "iBackPen", Description(9).c_str(), backPen, nullptr);
  AddParameter(par(10), APIParT_Boolean, 1, "bShowText", Description(10).c_str(), 1, nullptr);
  AddParameter(par(11), APIParT_PenCol, 1, "textPen", Description(11).c_str(), 1, nullptr);
  AddParameter(par(12), APIParT_Integer, 0x81, "iTextPen", Description(12).c_str(), 1, nullptr);
  AddParameter(par(13), APIParT_CString, 1, "fontStyle", Description(13).c_str(), 0, "Arial");
  AddParameter(par(14), APIParT_RealNum, 1, "fontSizeMM", Description(14).c_str(), 12.0, nullptr);
  // The same size as the 12 mm above: 12 / (25.4 / 72) is about 34.02 points, the conversion the
  // parameter script uses.
  AddParameter(par(15), APIParT_RealNum, 1, "fontSizePoint", Description(15).c_str(), 34.02, nullptr);
  AddParameter(par(16), APIParT_Boolean, 1, "gs_text_style_bold", Description(16).c_str(), 0, nullptr);
  AddParameter(par(17), APIParT_Boolean, 1, "gs_text_style_italic", Description(17).c_str(), 0, nullptr);
  AddParameter(par(18), APIParT_Boolean, 1, "gs_text_style_underline", Description(18).c_str(), 0, nullptr);
  AddParameter(par(19), APIParT_Boolean, 1, "gs_text_style_strike", Description(19).c_str(), 0, nullptr);
  AddParameter(par(20), APIParT_CString, 1, "typeTextRotation", Description(20).c_str(), 0,
               ListItem(kTextRotationListId, 1).c_str());
  // Must match the default text: the parameter script maps item i to 3 - i, so item 1 gives 2.
  AddParameter(par(21), APIParT_Integer, 0x81, "typeTextRotation_m", Description(21).c_str(), 2, nullptr);
  AddParameter(par(22), APIParT_Angle, 0x81, "gs_readable_angle", Description(22).c_str(), 1.5707963267948966,
               nullptr);

  // The text arrays hold one element when the part has no 2D text.
  const int n = textCount > 0 ? textCount : 1;
  // Starts as a failure, so that an allocation that fails, and thereby skips the copies, ends in
  // the error return below.
  GSErrCode copied = ErrMemoryFull;
  {
    LocalHandle texts(BMAllocateHandle(static_cast<GSSize>(n * sizeof(GS::uchar_t)), ALLOCATE_CLEAR, 0));
    // Each allocation runs only if the one before it worked, so a valid angles handle proves that
    // all three exist. The centers need two numbers per text, x and y: 3 texts take 6 doubles.
    LocalHandle centers(texts.Get() != nullptr
                            ? BMAllocateHandle(static_cast<GSSize>(n * 2 * sizeof(double)), ALLOCATE_CLEAR, 0)
                            : nullptr);
    LocalHandle angles(centers.Get() != nullptr
                           ? BMAllocateHandle(static_cast<GSSize>(n * sizeof(double)), ALLOCATE_CLEAR, 0)
                           : nullptr);
    if (angles.Get() != nullptr)
      copied = AddParameterArray(par(23), APIParT_CString, 0x81, "string_2d", Description(23).c_str(), n, 1,
                                 &texts.Get());
    if (copied == NoError)
      copied = AddParameterArray(par(24), APIParT_Length, 0x81, "stringCenterPos", Description(24).c_str(), n, 2,
                                 &centers.Get());
    if (copied == NoError)
      copied = AddParameterArray(par(25), APIParT_Angle, 0x81, "stringAngle", Description(25).c_str(), n, 1,
                                 &angles.Get());
  }
  if (copied != NoError)
    return 2;

  // The true count, not n: with no texts this is 0, so the script's loop does not draw the single
  // placeholder element.
  AddParameter(par(26), APIParT_Integer, 0x81, "nElem2D", Description(26).c_str(), textCount, nullptr);
  AddParameter(par(27), APIParT_Title, 0, "gs_3D_representation", Description(27).c_str(), 0, nullptr);
  AddParameter(par(28), APIParT_Boolean, 1, "bShow3D", Description(28).c_str(), 1, nullptr);
  AddParameter(par(29), APIParT_Boolean, 1, "gs_shadow", Description(29).c_str(), 1, nullptr);
  AddParameter(par(30), APIParT_PenCol, 1, "pen3D", Description(30).c_str(), pen, nullptr);
  AddParameter(par(31), APIParT_Integer, 0x81, "iPen3D", Description(31).c_str(), pen, nullptr);
  AddParameter(par(32), APIParT_Title, 0, "mat", Description(32).c_str(), 0, nullptr);
  AddParameter(par(33), APIParT_Integer, 0x81, "nMat", Description(33).c_str(), materialCount, nullptr);
  AddParameter(par(34), APIParT_Boolean, 1, "bUseInternalMaterial", Description(34).c_str(), 0, nullptr);
  // The names mat_1, mat_2 and so on must equal those CreateVL writes into matNames, through which
  // the script hides and locks these parameters.
  for (int j = 1; j <= materialCount; ++j)
    AddParameter(par(kFixedParameters + j), APIParT_Mater, 1, StrFormat("mat_%d", j).c_str(),
                 StrFormat("Material %d", j).c_str(), surface, nullptr);

  // The plan size goes in beside the records as A and B, whereas the height is parameter 1.
  const double a = box->xMax - box->xMin;
  const double b = box->yMax - box->yMin;
  LocalHandle section;
  // A part without its parameter list is no finished part.
  if (ACAPI_LibPart_GetSect_ParamDef(libPart, records.Get(), a, b, nullptr, &section.Get()) != NoError ||
      section.Get() == nullptr) {
    ACAPI_WriteReport("Error creating the parameter list of the libpart", true);
    return 2;
  }
  API_LibPartDetails details = {};
  details.autoHotspot = true;
  details.useBoundingBox = true;
  // The details are written into the section handle, so this comes before the section is added to
  // the part.
  ACAPI_LibPart_SetDetails_ParamDef(libPart, section.Get(), &details);
  API_LibPartSection header = {};
  header.sectType = API_SectParamDef;
  ACAPI_LibPart_AddSection(&header, section.Get(), nullptr);
  return 0;
}
