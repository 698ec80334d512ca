#include "OrthophotoMaterial.h"

#include <cstring>
#include "InputOutput/FileSystem.hpp"
#include "NumText.h"
#include "PlainFileBytes.h"
#include "embedded.h"

namespace {

const char* const kMaterialName = "Tolvane_Ortophoto";
constexpr Int32 kTextureStatus = 0x1000;
// The longest file name, in bytes, that the host's file system takes.
constexpr USize kMaxFileNameBytes = 255;
// Names tried for the material, and for the library file, before the search gives up.
constexpr Int32 kMaxMaterialCandidates = 10000;
constexpr Int32 kMaxFileCandidates = 10000;

// The size text that follows `marker` (sought from `from`) up to the next "MM",
// or "0" when either is missing.
GS::UniString SizeText(const GS::UniString& name, USize from, const char* marker)
{
  const USize start = name.FindFirst(GS::UniString(marker), from);
  if (start == GS::MaxUSize)
    return GS::UniString("0");
  const USize number = start + 2;
  const USize end = name.FindFirst(GS::UniString("MM"), number);
  if (end == GS::MaxUSize)
    return GS::UniString("0");
  return name.GetSubstring(number, end - number);
}

double SizeInMetres(const GS::UniString& text, const GS::UniString& fileName, const char* which)
{
  double millimetres = 0.0;
  if (!StrToDecimal(text.ToUtf8().c_str(), &millimetres)) {
    ACAPI_WriteReport("Error in the orthophoto's file name (%s): the %s is not a number", true,
                      fileName.ToCStr(CC_UTF8).Get(), which);
    return 0.0;
  }
  return millimetres / 1000.0;
}

// The last embedded library of the list, or null.
const API_LibraryInfo* LastEmbeddedLibrary(const GS::Array<API_LibraryInfo>& libraries)
{
  for (USize i = libraries.GetSize(); i > 0; --i)
    if (libraries[i - 1].libraryType == API_EmbeddedLibrary)
      return &libraries[i - 1];
  return nullptr;
}

// The bytes of one UTF-16 unit (or of a whole surrogate pair) in UTF-8.
USize Utf8Bytes(const GS::UniString& text, USize at, USize& units)
{
  const GS::uchar_t unit = text[at];
  units = 1;
  if (unit < 0x80)
    return 1;
  if (unit < 0x800)
    return 2;
  if (unit >= 0xD800 && unit < 0xDC00 && at + 1 < text.GetLength() && text[at + 1] >= 0xDC00 &&
      text[at + 1] < 0xE000) {
    units = 2;
    return 4;
  }
  return 3;
}

// The longest start of the text, in whole characters, that takes at most
// maxBytes bytes in UTF-8.
GS::UniString Utf8Prefix(const GS::UniString& text, USize maxBytes)
{
  USize bytes = 0;
  USize at = 0;
  while (at < text.GetLength()) {
    USize units = 1;
    const USize size = Utf8Bytes(text, at, units);
    if (bytes + size > maxBytes)
      break;
    bytes += size;
    at += units;
  }
  return text.GetPrefix(at);
}

// "Tolvane_Ortofoto_<project>.jpg" for the first candidate, then the same
// with "_2", "_3" and so on before ".jpg"; the project name is cut so that the
// whole name keeps to the file system's 255 bytes.
IO::Name TargetName(const GS::UniString& projectName, Int32 candidate)
{
  const GS::UniString prefix("Tolvane_Ortofoto_");
  const GS::UniString suffix((candidate <= 1 ? std::string() : "_" + std::to_string(candidate)).c_str(), CC_UTF8);
  const GS::UniString extension(".jpg");
  const USize fixed =
      static_cast<USize>(prefix.ToUtf8().size() + suffix.ToUtf8().size() + extension.ToUtf8().size());
  return IO::Name(prefix + Utf8Prefix(projectName, kMaxFileNameBytes - fixed) + suffix + extension);
}

GS::UniString FileNameText(const IO::Location& file)
{
  IO::Name name;
  return file.GetLastLocalName(&name) == NoError ? name.ToString() : file.ToDisplayText();
}

void ReportRenameFailure(const IO::Name& targetName, GSErrCode err, const IO::Name& photoName)
{
  ACAPI_WriteReport("The orthophoto could not be renamed to %s in the project's library (%d): the texture is %s", true,
                    targetName.ToString().ToCStr(CC_UTF8).Get(), static_cast<int>(err),
                    photoName.ToString().ToCStr(CC_UTF8).Get());
}

// Gives the copy its name in the library without ever replacing a file that an
// earlier import's material may show: the first target name that is free, or
// that already holds these very bytes (the copy is then dropped and that file
// serves). A link, a folder or a file of other bytes keeps its name and the
// next one is tried. Answers the file that the texture names: the chosen one,
// or the copy under its own name when no name could be given (reported).
IO::Location NameTheCopy(const IO::Location& folder, const IO::Location& copy, const IO::Name& photoName,
                         const GS::UniString& projectName)
{
  for (Int32 candidate = 1; candidate <= kMaxFileCandidates; ++candidate) {
    const IO::Name targetName = TargetName(projectName, candidate);
    IO::Location target = folder;
    if (GSErrCode err = target.AppendToLocal(targetName)) {
      ReportRenameFailure(targetName, err, photoName);
      return copy;
    }
    if (target == copy)
      return copy;
    if (IO::fileSystem.Exists(target)) {
      if (!SamePlainFileBytes(target, copy))
        continue;
      IO::fileSystem.Delete(copy);
      return target;
    }
    const GSErrCode moved = IO::fileSystem.Move(copy, target, IO::FileSystem::Normal);
    if (moved == NoError)
      return target;
    if (moved == IO::TargetExists)  // it appeared meanwhile
      continue;
    ReportRenameFailure(targetName, moved, photoName);
    return copy;
  }
  ACAPI_WriteReport("The orthophoto could not be given a free name in the project's library: the texture is %s", true,
                    photoName.ToString().ToCStr(CC_UTF8).Get());
  return copy;
}

// Copies the photo into the add-on's folder of the library under its target
// name and registers it. textureFile becomes the file in the library, under
// the chosen name or, when no name could be given, under its own name; after a
// failed copy it stays the delivery's photo. Every failure is reported.
void CopyIntoLibrary(const API_LibraryInfo& library, const IO::Location& orthophoto,
                     const GS::UniString& projectName, IO::Location& textureFile)
{
  IO::Location folder = library.location;
  IO::Name photoName;
  if (orthophoto.IsEmpty() || orthophoto.GetLastLocalName(&photoName) != NoError ||
      folder.AppendToLocal(IO::Name(kTolvaneLibraryFolderName)) != NoError)
    return;
  IO::Location copy = folder;
  if (copy.AppendToLocal(photoName) != NoError)
    return;

  GS::Array<IO::Location> files;
  files.Push(orthophoto);
  bool overwrite = true;
  if (GSErrCode err = ACAPI_Environment(APIEnv_CopyFilesIntoLibraryID, &folder, &files, &overwrite)) {
    ACAPI_WriteReport("Error while copying the orthophoto (%s) into the project's library: %d", true,
                      photoName.ToString().ToCStr(CC_UTF8).Get(), static_cast<int>(err));
    return;
  }

  IO::Location named = NameTheCopy(folder, copy, photoName, projectName);
  API_LibPart picture = {};
  picture.typeID = APILib_PictID;
  picture.location = &named;
  if (GSErrCode err = ACAPI_LibPart_Register(&picture))
    ACAPI_WriteReport("Error while registering the orthophoto (%s) in the project's library: %d", true,
                      FileNameText(named).ToCStr(CC_UTF8).Get(), static_cast<int>(err));
  textureFile = named;
}

// The material's name: "Tolvane_Ortophoto" first, then "Tolvane_Ortophoto_"
// and the project name, then that with "_2", "_3" and so on; in the host's
// 8-bit code, cut (never inside a character) to the attribute name's size
// with the number kept.
std::string MaterialName(const GS::UniString& projectName, Int32 candidate)
{
  if (candidate == 0)
    return kMaterialName;
  const std::string number = candidate == 1 ? std::string() : "_" + std::to_string(candidate);
  const GS::UniString::CStr base = (GS::UniString(kMaterialName) + GS::UniString("_") + projectName).ToCStr();
  std::string cut(API_AttrNameLen, '\0');
  CHTruncate(base.Get(), &cut[0], static_cast<Int32>(API_AttrNameLen - number.size()));
  return std::string(cut.c_str()) + number;
}

// The attribute name, held in the host's 8-bit code, as text.
GS::UniString MaterialNameText(const std::string& name)
{
  return GS::UniString(name.c_str(), CC_Default);
}

void ReportMaterialName(const std::string& name)
{
  ACAPI_WriteReport("The terrain's orthophoto material is \"%s\"", false,
                    MaterialNameText(name).ToCStr(CC_UTF8).Get());
}

// True when the project's material of that index shows the same picture at the same size.
bool CarriesTexture(Int32 index, const IO::Location& textureFile, double width, double height)
{
  IO::Location file;
  API_Attribute existing = {};
  existing.header.typeID = API_MaterialID;
  existing.header.index = index;
  existing.material.texture.fileLoc = &file;
  if (ACAPI_Attribute_Get(&existing) != NoError)
    return false;
  const API_Texture& texture = existing.material.texture;
  return file == textureFile && texture.xSize == width && texture.ySize == height;
}

// Creates the material under the first name of the list that the project
// does not hold, or gives back the index of a material of the list that
// already carries this texture. 0 when the host makes none.
Int16 CreateOrReuse(API_Attribute& material, const GS::UniString& projectName)
{
  const API_Texture& texture = material.material.texture;
  for (Int32 candidate = 0; candidate < kMaxMaterialCandidates; ++candidate) {
    const std::string name = MaterialName(projectName, candidate);
    API_Attr_Head existing = {};
    existing.typeID = API_MaterialID;
    std::strncpy(existing.name, name.c_str(), sizeof existing.name - 1);
    if (ACAPI_Attribute_Search(&existing) == NoError) {
      if (CarriesTexture(existing.index, *texture.fileLoc, texture.xSize, texture.ySize)) {
        if (candidate != 0)
          ReportMaterialName(name);
        return static_cast<Int16>(existing.index);
      }
      continue;
    }
    std::memset(material.header.name, 0, sizeof material.header.name);
    std::strncpy(material.header.name, name.c_str(), sizeof material.header.name - 1);
    std::memset(material.material.texture.texName, 0, sizeof material.material.texture.texName);
    std::strncpy(material.material.texture.texName, name.c_str(), sizeof material.material.texture.texName - 1);
    material.header.index = 0;
    API_AttributeDefExt defs = {};
    const GSErrCode created = ACAPI_Attribute_Create(&material, &defs);
    ACAPI_DisposeAttrDefsHdls(&defs);
    if (created == APIERR_ATTREXIST)
      continue;
    if (created != NoError) {
      ACAPI_WriteReport("Error while creating the orthophoto material \"%s\": %d", true,
                        MaterialNameText(name).ToCStr(CC_UTF8).Get(),
                        static_cast<int>(created));
      return static_cast<Int16>(material.header.index);
    }
    if (candidate != 0)
      ReportMaterialName(name);
    return static_cast<Int16>(material.header.index);
  }
  ACAPI_WriteReport("Error while creating the orthophoto material: every name is taken", true);
  return 0;
}

}  // namespace

void OrthophotoSizeFromName(const GS::UniString& fileName, double& width, double& height)
{
  width = 0.0;
  height = 0.0;
  IO::Name name(fileName);
  name.DeleteExtension();
  const GS::UniString upper = name.ToString().ToUpperCase();
  const USize scale = upper.FindFirst(GS::UniString("_SCALE_"));
  if (scale == GS::MaxUSize)
    return;
  width = SizeInMetres(SizeText(upper, scale, "_X"), fileName, "width");
  height = SizeInMetres(SizeText(upper, scale, "_Y"), fileName, "height");
}

Int16 CreateOrthophotoMaterial(IO::Location orthophoto, GS::UniString projectName,
                               const GS::Array<API_LibraryInfo>* libraries, Int16 backgroundPen)
{
  IO::Location textureFile = orthophoto;
  double width = 0.0;
  double height = 0.0;
  const API_LibraryInfo* library = libraries != nullptr ? LastEmbeddedLibrary(*libraries) : nullptr;
  if (library != nullptr) {
    CopyIntoLibrary(*library, orthophoto, projectName, textureFile);
    IO::Name photoName;
    if (!orthophoto.IsEmpty() && orthophoto.GetLastLocalName(&photoName) == NoError)
      OrthophotoSizeFromName(photoName.ToString(), width, height);
  }

  API_Attribute pen;
  std::memset(&pen, 0, sizeof pen);  // the whole record: {} may clear only the header
  pen.header.typeID = API_PenID;
  pen.header.index = backgroundPen;
  ACAPI_Attribute_Get(&pen);

  API_Attribute material;
  std::memset(&material, 0, sizeof material);  // the whole record: {} may clear only the header
  material.header.typeID = API_MaterialID;
  material.material.ambientPc = 0;
  material.material.diffusePc = 0;
  material.material.specularPc = 70;
  material.material.transpPc = 70;
  material.material.surfaceRGB = pen.pen.rgb;
  material.material.ifill = 2;
  material.material.fillCol = 5;
  API_Texture& texture = material.material.texture;
  texture.status = kTextureStatus;
  texture.xSize = width;
  texture.ySize = height;
  texture.rotAng = 0.0;
  texture.fileLoc = &textureFile;
  return CreateOrReuse(material, projectName);
}
