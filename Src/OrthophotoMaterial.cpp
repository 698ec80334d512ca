#include "OrthophotoMaterial.h"

#include <cstring>
#include "InputOutput/FileSystem.hpp"
#include "NumText.h"
#include "embedded.h"

namespace {

const char* const kMaterialName = "Tolvane_Ortophoto";
constexpr Int32 kTextureStatus = 0x1000;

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
                      fileName.ToCStr().Get(), which);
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

// Copies the photo into the add-on's folder of the library, renames the copy
// and registers it. The texture file is the renamed copy; the results of the
// host's operations are not examined.
void CopyIntoLibrary(const API_LibraryInfo& library, const IO::Location& orthophoto,
                     const GS::UniString& projectName, IO::Location& textureFile)
{
  IO::Location folder = library.location;
  if (folder.AppendToLocal(IO::Name(kTolvaneLibraryFolderName)) != NoError)
    return;

  IO::Location target = folder;
  // The project name is one part of the file name; a name the file system
  // cannot take as one local name leaves the copy under the delivery's name.
  const bool targetNamed =
      target.AppendToLocal(IO::Name(GS::UniString("Tolvane_Ortofoto_") + projectName + GS::UniString(".jpg"))) ==
      NoError;

  IO::Location copy = folder;
  IO::Name photoName;
  const bool hasPhoto = !orthophoto.IsEmpty() && orthophoto.GetLastLocalName(&photoName) == NoError &&
                        copy.AppendToLocal(photoName) == NoError;
  if (hasPhoto) {
    GS::Array<IO::Location> files;
    files.Push(orthophoto);
    bool overwrite = true;
    ACAPI_Environment(APIEnv_CopyFilesIntoLibraryID, &folder, &files, &overwrite);
  }
  if (!targetNamed) {
    if (hasPhoto)
      textureFile = copy;
    return;
  }
  if (hasPhoto && copy != target)
    IO::fileSystem.Move(copy, target, IO::FileSystem::Normal);

  API_LibPart picture = {};
  picture.typeID = APILib_PictID;
  picture.location = &target;
  if (hasPhoto)
    ACAPI_LibPart_Register(&picture);
  textureFile = target;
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
  std::strncpy(material.header.name, kMaterialName, sizeof material.header.name - 1);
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
  std::strncpy(texture.texName, kMaterialName, sizeof texture.texName - 1);
  texture.fileLoc = &textureFile;

  API_AttributeDefExt defs = {};
  const GSErrCode created = ACAPI_Attribute_Create(&material, &defs);
  ACAPI_DisposeAttrDefsHdls(&defs);
  if (created != NoError && material.header.index == 0) {
    // A project that holds the material from an earlier import keeps it, and
    // the terrain gets that one rather than no surface at all.
    API_Attr_Head existing = {};
    existing.typeID = API_MaterialID;
    std::strncpy(existing.name, kMaterialName, sizeof existing.name - 1);
    if (ACAPI_Attribute_Search(&existing) == NoError)
      return static_cast<Int16>(existing.index);
  }
  return static_cast<Int16>(material.header.index);
}
