/*
 * Finds or creates the add-on's library folder, either inside the embedded library or among the
 * user's libraries, and passes its location to the caller. Both helpers fill a unique_ptr only on
 * success, and the public function gives up ownership as its last step, so an early return or an
 * exception leaks nothing.
 */
#include "embedded.h"

#include <memory>
#include <new>
#include "InputOutput/InputOutput.hpp"

const char* const kTolvaneLibraryFolderName = "TOLVANE Library";

namespace {

GSErrCode EmbeddedLibraryFolder(std::unique_ptr<IO::Location>& result)
{
  GS::Array<API_LibraryInfo> libraries;
  Int32 embeddedIndex = -1;
  if (GSErrCode err = ACAPI_Environment(APIEnv_GetLibrariesID, &libraries, &embeddedIndex))
    return err;
  // The start value -1 also ends here if the host sets no index.
  if (embeddedIndex < 0 || static_cast<USize>(embeddedIndex) >= libraries.GetSize())
    return APIERR_BADINDEX;

  auto folder = std::make_unique<IO::Location>(libraries[static_cast<USize>(embeddedIndex)].location);
  if (folder->AppendToLocal(IO::Name(kTolvaneLibraryFolderName)) != NoError)
    return APIERR_GENERAL;
  // An existing folder stays as it is.
  IO::fileSystem.CreateFolder(*folder, IO::FileSystem::Mask);
  result = std::move(folder);
  return NoError;
}

GSErrCode HostLibraryFolder(std::unique_ptr<IO::Location>& result)
{
  GS::Array<API_LibraryInfo> libraries;
  if (GSErrCode err = ACAPI_Environment(APIEnv_GetLibrariesID, &libraries, nullptr))
    return err;

  API_SpecFolderID folderId = API_UserLibrariesFolderID;
  IO::Location location;
  if (GSErrCode err = ACAPI_Environment(APIEnv_GetSpecFolderID, &folderId, &location))
    return err;
  if (location.AppendToLocal(IO::Name(kTolvaneLibraryFolderName)) != NoError)
    return APIERR_GENERAL;

  // Opening creates the folder when missing; status and write access are tested before the library
  // list is touched.
  IO::Folder folder(location, IO::Folder::Create);
  if (folder.GetStatus() != NoError || !folder.IsWriteable())
    return APIERR_GENERAL;

  result = std::make_unique<IO::Location>(location);
  // Keeps repeated calls from adding the same folder again.
  for (const API_LibraryInfo& library : libraries)
    if (library.location == location)
      return NoError;

  API_LibraryInfo entry;
  entry.location = location;
  entry.name = GS::UniString(kTolvaneLibraryFolderName);
  entry.libraryType = API_LocalLibrary;
  // The request sets the whole list, so the entry joins those read above.
  libraries.Push(entry);
  ACAPI_Environment(APIEnv_SetLibrariesID, &libraries);
  return NoError;
}

}  // namespace

GSErrCode GetEmbeddedLocation(IO::Location*& location, bool inEmbedded)
{
  // Set before anything can fail, so that error returns leave it null.
  location = nullptr;
  try {
    std::unique_ptr<IO::Location> result;
    const GSErrCode err = inEmbedded ? EmbeddedLibraryFolder(result) : HostLibraryFolder(result);
    if (err != NoError)
      return err;
    location = result.release();
    return NoError;
  } catch (const std::bad_alloc&) {
    // Only a lack of memory becomes a result code; other exceptions pass on to the caller.
    return APIERR_MEMFULL;
  }
}
