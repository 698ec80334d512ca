#include "GDLCreator.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <exception>
#include "embedded.h"

namespace {

// The parent of every generated object: the host's general object.
const char* const kObjectParentUnID =
    "{103E8D2C-8230-42E1-9597-46F84CCE28C0}-{00000000-0000-0000-0000-000000000000}";

// A row and its line end take at most this many bytes.
constexpr std::size_t kMaxRowBytes = 994;

bool IsFinite(const API_Box3D& box)
{
  return std::isfinite(box.xMin) && std::isfinite(box.yMin) && std::isfinite(box.zMin) && std::isfinite(box.xMax) &&
         std::isfinite(box.yMax) && std::isfinite(box.zMax);
}

// The documentation name cut to the 255 UTF-16 units that the host's field holds
// with its terminator; a cut never leaves half of a surrogate pair behind.
void CopyDocumentationName(GS::uchar_t* target, const GS::uchar_t* source)
{
  constexpr USize maxUnits = API_UniLongNameLen - 1;
  USize length = 0;
  while (length < maxUnits && source[length] != 0)
    ++length;
  const bool cut = length == maxUnits && source[length] != 0;
  if (cut && source[length - 1] >= 0xD800 && source[length - 1] <= 0xDBFF)
    --length;
  std::memcpy(target, source, length * sizeof(GS::uchar_t));
  target[length] = 0;
}

void SetOverwriteLibParts(bool on)
{
  ACAPI_Environment(APIEnv_OverwriteLibPartID, &on);
}

}  // namespace

std::string GDLStringText(const std::string& text, char delimiter)
{
  std::string result;
  result.reserve(text.size());
  for (char ch : text) {
    const unsigned char byte = static_cast<unsigned char>(ch);
    if (ch == delimiter || byte < 0x20 || byte == 0x7F)
      continue;
    result.push_back(ch);
  }
  return result;
}

void AppendGDLNumber(std::string& row, double value)
{
  if (!std::isfinite(value))
    value = 0.0;
  // Six decimals of the largest double take 317 characters.
  char digits[330];
  const std::to_chars_result written =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
  row.append(digits, static_cast<std::size_t>(written.ptr - digits));
}

CGDLCreator::CGDLCreator() = default;

CGDLCreator* CGDLCreator::GetInstance()
{
  static CGDLCreator instance;
  return &instance;
}

void CGDLCreator::SetStyle(short pen, short fillPen, short backPen, short fill, short surface)
{
  m_pen = pen;
  m_fillPen = fillPen;
  m_backPen = backPen;
  m_fill = fill;
  m_surface = surface;
}

void CGDLCreator::AddRow(const char* row)
{
  AddRowBytes(row, std::strlen(row));
}

void CGDLCreator::AddRowBytes(const char* row, std::size_t length)
{
  static const std::size_t eolLength = std::strlen(GS::EOL);
  char buffer[kMaxRowBytes + 1];
  const std::size_t rowPart = length < kMaxRowBytes ? length : kMaxRowBytes;
  std::memcpy(buffer, row, rowPart);
  std::size_t eolPart = kMaxRowBytes - rowPart;
  if (eolPart > eolLength)
    eolPart = eolLength;
  std::memcpy(buffer + rowPart, GS::EOL, eolPart);
  ACAPI_LibPart_WriteSection(static_cast<Int32>(rowPart + eolPart), buffer);
}

void CGDLCreator::AddRows(const char* const* rows, std::size_t count)
{
  for (std::size_t i = 0; i < count; ++i)
    AddRow(rows[i]);
}

// The host calls for one part, in this order: create; for each script section
// new section, one write per row, end section; for the parameter list the
// section built from the records; last the save.
int CGDLCreator::CreateLibpart(IO::Location file3ds, API_LibPart* libPart, API_Box3D* box, short pen,
                               short fillPen, short backPen, short fill, short surface)
{
  return CreateLibpartFrom(nullptr, file3ds, libPart, box, pen, fillPen, backPen, fill, surface);
}

int CGDLCreator::CreateLibpart(const Simple3dsScene& scene, IO::Location file3ds, API_LibPart* libPart,
                               API_Box3D* box, short pen, short fillPen, short backPen, short fill, short surface)
{
  return CreateLibpartFrom(&scene, file3ds, libPart, box, pen, fillPen, backPen, fill, surface);
}

// The scene is read from the file when none is given.
int CGDLCreator::CreateLibpartFrom(const Simple3dsScene* scene, IO::Location file3ds, API_LibPart* libPart,
                                   API_Box3D* box, short pen, short fillPen, short backPen, short fill,
                                   short surface)
{
  SetStyle(pen, fillPen, backPen, fill, surface);
  m_3dsLocation = file3ds;

  API_LibPart part = {};
  part.typeID = APILib_ObjectID;
  part.isTemplate = false;
  part.isPlaceable = true;
  std::strncpy(part.parentUnID, kObjectParentUnID, sizeof part.parentUnID - 1);
  CopyDocumentationName(part.docu_UName, libPart->docu_UName);

  m_smoothingAngle = 45;
  m_removeDuplicateFaces = false;

  // A box that is not finite would put "nan" into the scripts.
  if (box == nullptr || !IsFinite(*box)) {
    ACAPI_WriteReport("Error: the extent of the libpart is not finite!", true);
    return 2;
  }

  if (GetEmbeddedLocation(part.location, true) != NoError) {
    ACAPI_WriteReport("Error in finding GSM location", true);
    return 2;
  }
  std::unique_ptr<IO::Location> folder(part.location);

  SetOverwriteLibParts(true);
  const GSErrCode created = ACAPI_LibPart_Create(&part);
  SetOverwriteLibParts(false);
  if (created != NoError) {
    ACAPI_WriteReport("Error creating libpart", true);
    return 2;
  }

  int result = 0;
  try {
    int materialCount = 0;
    result = scene != nullptr ? Create3DFromScene(*scene, 0, materialCount) : Create3D(0, materialCount);
    if (result == 0)
      result = CreateParameters(&part, materialCount, 0, box);
    if (result == 0) {
      Create2D(box);
      CreateMaster(box);
      CreateVL(materialCount);
    }
  } catch (const std::exception&) {
    // Memory exhaustion: saved as far as it was written, like any other
    // failure of a writer, and told as they are.
    result = 2;
    try {
      ACAPI_WriteReport("Not enough memory to create libpart", true);
    } catch (const std::exception&) {
    }
  }

  const GSErrCode saved = ACAPI_LibPart_Save(&part);
  if (result != 0)
    return result;
  if (saved != NoError) {
    ACAPI_WriteReport("Error saving libpart", true);
    return 2;
  }

  part.location = nullptr;
  *libPart = part;
  return 0;
}
