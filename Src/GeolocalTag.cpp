#include "GeolocalTag.h"

#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>
#include "InputOutput/FileSystem.hpp"
#include "ElementHelpers.h"
#include "GDLCreator.h"
#include "MapExtents.h"
#include "embedded.h"

namespace {

const char* const kMacroName = "Tolvane_XYZ";
const char* const kGeolocationObjectName = "Tolvane_Geocoordinate";
const char* const kAddOnLibraryFolder = "TolvaneLib";

// A formatted macro row holds at most this many bytes, its line end included.
constexpr std::size_t kMaxMacroRowBytes = 255;

void SetDocumentationName(API_LibPart& part, const char* name)
{
  const GS::UniString text(name, CC_UTF8);
  GS::ucsncpy(part.docu_UName, text.ToUStr(), API_UniLongNameLen - 1);
  part.docu_UName[API_UniLongNameLen - 1] = 0;
}

// Searches the loaded libraries; the location the host hands out is released here.
GSErrCode SearchLibPart(API_LibPart& part)
{
  part.location = nullptr;
  const GSErrCode err = ACAPI_LibPart_Search(&part);
  delete part.location;
  part.location = nullptr;
  return err;
}

void SetOverwriteLibParts(bool on)
{
  ACAPI_Environment(APIEnv_OverwriteLibPartID, &on);
}

// The seven rows of the macro's master script, each with its line end, and
// the names of the values that could not be written as they are.
struct MacroScript {
  std::vector<std::string> rows;
  std::vector<std::string> refused;

  std::string Text() const
  {
    std::string text;
    for (const std::string& row : rows)
      text += row;
    return text;
  }
};

// NAME = VALUE and the line end. A value that is not finite, or whose row
// would not keep to its size, is written as 0 and listed as refused.
std::string NumberRow(const char* name, double value, MacroScript& script)
{
  std::string row = name;
  row += " = ";
  std::string digits;
  if (std::isfinite(value))
    AppendGDLNumber(digits, value);
  if (digits.empty() || row.size() + digits.size() + std::strlen(GS::EOL) > kMaxMacroRowBytes) {
    script.refused.push_back(name);
    digits.clear();
    AppendGDLNumber(digits, 0.0);
  }
  row += digits;
  row += GS::EOL;
  return row;
}

// NAME="TEXT" and the line end: the text as 8-bit text in the host's default
// code, without double quotes and control characters so that it stays one GDL
// string, cut (at a character's end) so that the row keeps to its size.
std::string TextRow(const char* name, const GS::UniString& text)
{
  const GS::UniString::CStr bytes = text.ToCStr();
  const std::string clean = GDLStringText(std::string(bytes.Get(), bytes.GetLength()));
  std::string row = name;
  row += "=\"";
  const std::size_t fixed = row.size() + 1 + std::strlen(GS::EOL);
  const std::size_t room = kMaxMacroRowBytes > fixed ? kMaxMacroRowBytes - fixed : 0;
  std::string cut(room + 1, '\0');
  CHTruncate(clean.c_str(), &cut[0], static_cast<Int32>(room + 1));
  row += cut.c_str();
  row += "\"";
  row += GS::EOL;
  return row;
}

MacroScript MacroRows(double x, double y, double z, const GS::UniString& heightSystem,
                      const GS::UniString& projection, const GS::UniString& zone)
{
  MacroScript script;
  script.rows.push_back(NumberRow("Tolvane_X", x, script));
  script.rows.push_back(NumberRow("Tolvane_Y", y, script));
  script.rows.push_back(NumberRow("Tolvane_Z", z, script));
  script.rows.push_back(TextRow("Vertical_Datum", heightSystem));
  script.rows.push_back(TextRow("Map_Projection", projection));
  script.rows.push_back(TextRow("Map_Zone", zone));
  script.rows.push_back(std::string("end Tolvane_X, Tolvane_Y, Tolvane_Z, Vertical_Datum, Map_Projection, Map_Zone") +
                        GS::EOL);
  return script;
}

// The master script section with its rows; APIERR_BADPARS when the host
// refuses any part of it.
GSErrCode WriteMacroScript(const MacroScript& script)
{
  API_LibPartSection section = {};
  section.sectType = API_Sect1DScript;
  if (ACAPI_LibPart_NewSection(&section) != NoError)
    return APIERR_BADPARS;
  bool written = true;
  for (const std::string& row : script.rows)
    written = written && ACAPI_LibPart_WriteSection(static_cast<Int32>(row.size()), row.data()) == NoError;
  const bool ended = ACAPI_LibPart_EndSection() == NoError;
  return written && ended ? NoError : APIERR_BADPARS;
}

// Takes a macro that could not be written whole out of the library again, so
// that a later import writes it anew instead of keeping an empty one.
void RemoveMacro()
{
  API_LibPart part = {};
  part.typeID = APILib_ObjectID;
  SetDocumentationName(part, kMacroName);
  part.location = nullptr;
  if (ACAPI_LibPart_Search(&part) != NoError)
    return;
  const std::unique_ptr<IO::Location> file(part.location);
  if (file == nullptr || IO::fileSystem.Delete(*file) != NoError)
    return;
  // The host forgets the part when its libraries are loaded again.
  GS::Array<API_LibraryInfo> libraries;
  if (ACAPI_Environment(APIEnv_GetLibrariesID, &libraries, nullptr) == NoError)
    ACAPI_Environment(APIEnv_SetLibrariesID, &libraries);
}

// The text after `start` up to the line end of the first row that begins
// with it, or "?" when the script has none.
std::string RowValue(const std::string& script, const std::string& start)
{
  std::size_t at = script.rfind(start, 0) == 0 ? 0 : script.find(std::string(GS::EOL) + start);
  if (at == std::string::npos)
    return "?";
  at = script.find(start, at) + start.size();
  const std::size_t end = script.find(GS::EOL, at);
  return script.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// A macro of an earlier import is kept; when its script is not the one this
// delivery would write, the user learns which survey point the geolocation
// object shows.
void ReportDifferentMacro(Int32 index, const MacroScript& script)
{
  API_LibPartSection section = {};
  section.sectType = API_Sect1DScript;
  GSHandle handle = nullptr;
  std::string earlier;
  if (ACAPI_LibPart_GetSection(index, &section, &handle) == NoError && handle != nullptr)
    earlier.assign(*handle, static_cast<std::size_t>(BMGetHandleSize(handle)));
  BMKillHandle(&handle);
  const std::string now = script.Text();
  if (earlier == now)
    return;
  ACAPI_WriteReport("The project keeps the coordinate macro Tolvane_XYZ of an earlier import, whose values differ "
                    "from this delivery's: the geolocation object shows the survey point (%s, %s), not this "
                    "delivery's (%s, %s)",
                    true, RowValue(earlier, "Tolvane_X = ").c_str(), RowValue(earlier, "Tolvane_Y = ").c_str(),
                    RowValue(now, "Tolvane_X = ").c_str(), RowValue(now, "Tolvane_Y = ").c_str());
}

GSErrCode PlaceTag(import_object* first, double x, double y, const GS::UniString& heightSystem,
                   const GS::UniString& projection, const GS::UniString& zone)
{
  IO::Location library;
  if (ACAPI_GetOwnLocation(&library) == NoError && library.DeleteLastLocalName() == NoError &&
      library.AppendToLocal(IO::Name(kAddOnLibraryFolder)) == NoError)
    LoadAddOnLibrary(library);
  else
    ACAPI_WriteReport("Tolvane GDL library could not be loaded", true);

  IO::Location* embedded = nullptr;
  if (GSErrCode err = GetEmbeddedLocation(embedded, true)) {
    ACAPI_WriteReport("Error in finding GSM location", true);
    return err;
  }
  delete embedded;

  if (GSErrCode err = CreateMacroObject(x - rubber_pos.x, y - rubber_pos.y, 0.0, heightSystem, projection, zone)) {
    ACAPI_WriteReport("Error while setting global geolocation object", true);
    return err;
  }

  API_LibPart part = {};
  SetDocumentationName(part, kGeolocationObjectName);
  SearchLibPart(part);

  ACAPI_CallUndoableCommand("Placing TOLVANE Geocoordinate", PlaceGeolocalTagCommand(part, first));
  return NoError;
}

}  // namespace

GSErrCode PlaceGeolocalTag(import_object* first, double x, double y, GS::UniString heightSystem,
                           GS::UniString projection, GS::UniString zone)
{
  try {
    return PlaceTag(first, x, y, heightSystem, projection, zone);
  } catch (const std::exception&) {
    ACAPI_WriteReport("Error while setting global geolocation object", true);
    return APIERR_MEMFULL;
  }
}

GSErrCode LoadAddOnLibrary(IO::Location folder)
{
  GS::Array<API_LibraryInfo> libraries;
  if (GSErrCode err = ACAPI_Environment(APIEnv_GetLibrariesID, &libraries, nullptr))
    return err;
  for (const API_LibraryInfo& library : libraries)
    if (library.location == folder)
      return NoError;
  if (GSErrCode err = ACAPI_Environment(APIEnv_AddLibrariesID, &folder)) {
    ACAPI_WriteReport("Tolvane GDL library could not be loaded", true);
    return err;
  }
  return NoError;
}

GSErrCode CreateMacroObject(double x, double y, double z, GS::UniString heightSystem, GS::UniString projection,
                            GS::UniString zone)
{
  const MacroScript script = MacroRows(x, y, z, heightSystem, projection, zone);
  API_LibPart part = {};
  part.typeID = APILib_ObjectID;
  SetDocumentationName(part, kMacroName);
  if (SearchLibPart(part) == NoError) {
    ReportDifferentMacro(part.index, script);
    return NoError;
  }

  IO::Location* folder = nullptr;
  if (GetEmbeddedLocation(folder, true) != NoError) {
    ACAPI_WriteReport("Error in finding GSM location", true);
    return APIERR_GENERAL;
  }
  std::unique_ptr<IO::Location> folderOwner(folder);
  part.location = folder;

  SetOverwriteLibParts(true);
  const GSErrCode created = ACAPI_LibPart_Create(&part);
  SetOverwriteLibParts(false);
  if (created != NoError) {
    ACAPI_WriteReport("Error creating libpart", true);
    return APIERR_BADPARS;
  }

  for (const std::string& name : script.refused)
    ACAPI_WriteReport("Error in the coordinate macro: %s is not a number that fits its row; 0 is written", true,
                      name.c_str());
  const GSErrCode written = WriteMacroScript(script);
  // The open part is saved also after a failure: the host holds one open part
  // at a time, and the generated parts follow. A part that is not whole is
  // then taken away again.
  const GSErrCode saved = ACAPI_LibPart_Save(&part);
  if (written != NoError || saved != NoError)
    RemoveMacro();
  if (written != NoError) {
    ACAPI_WriteReport("Error creating section in libpart", true);
    return APIERR_BADPARS;
  }
  return saved;
}

PlaceGeolocalTagCommand::PlaceGeolocalTagCommand(const API_LibPart& libPart, const import_object* first)
    : libPart_(libPart), first_(first)
{
  libPart_.location = nullptr;
}

GSErrCode PlaceGeolocalTagCommand::operator()() const
{
  API_Element element;
  std::memset(&element, 0, sizeof element);  // the whole record: {} may clear only the header
  API_ElementMemo memo = {};
  kelto::ElementHelpers::SetTypeId(element, API_ObjectID);
  if (GSErrCode err = ACAPI_Element_GetDefaults(&element, &memo)) {
    ACAPI_WriteReport("Error while getting default settings of TOLVANE Geocoordinate: %d", true,
                      static_cast<int>(err));
    ACAPI_DisposeElemMemoHdls(&memo);
    return err;
  }

  Int32 count = memo.params != nullptr
                    ? static_cast<Int32>(BMGetHandleSize(reinterpret_cast<GSConstHandle>(memo.params)) /
                                         static_cast<GSSize>(sizeof(API_AddParType)))
                    : 0;
  double a = 0.0;
  double b = 0.0;
  if (GSErrCode err = ACAPI_LibPart_GetParams(libPart_.index, &a, &b, &count, &memo.params)) {
    ACAPI_WriteReport("Error while getting parameters of TOLVANE Geocoordinate: %d", true, static_cast<int>(err));
    ACAPI_DisposeElemMemoHdls(&memo);
    return err;
  }

  if (memo.params != nullptr) {
    // Never past the handle, whatever the count says.
    const GSSize held = BMGetHandleSize(reinterpret_cast<GSConstHandle>(memo.params)) /
                        static_cast<GSSize>(sizeof(API_AddParType));
    const GSSize n = count < held ? count : held;
    for (GSSize i = 0; i < n; ++i) {
      API_AddParType& param = (*memo.params)[i];
      param.name[API_NameLen - 1] = '\0';
      if (CHCompareTexts(param.name, "bGeodeticData", CS_CaseSensitive) == 0)
        param.value.real = 1.0;
    }
  }

  element.object.pos.x = rubber_pos.x;
  element.object.pos.y = rubber_pos.y;
  element.object.level = first_->box_min_z;
  element.object.libInd = libPart_.index;
  element.header.layer = static_cast<Int32>(first_->layer);
  element.object.useObjPens = false;
  element.object.useObjMaterials = false;
  if (GSErrCode err = ACAPI_Element_Create(&element, &memo))
    ACAPI_WriteReport("Error while placing TOLVANE Geocoordinate: %d", true, static_cast<int>(err));
  ACAPI_DisposeElemMemoHdls(&memo);
  return NoError;
}
