// IO::TreeEnumerator: one level of a folder, never descending.
#include "InputOutput/TreeEnumerator.hpp"
#include "Internal/HostState.hpp"
#include "Internal/PosixFs.hpp"

namespace IO {

// Do lists one folder and hands its entries to LinkFound, or through EntryFound to FolderFound or
// FileFound, until one answers something other than NoError.
TreeEnumerator::TreeEnumerator(const Folder& folder) : folder_(folder) {}
TreeEnumerator::~TreeEnumerator() = default;

GSErrCode TreeEnumerator::EntryFound(const Name& name, bool isFolder) {
  return isFolder ? FolderFound(name) : FileFound(name);
}

GSErrCode TreeEnumerator::FileFound(const Name&) { return NoError; }
GSErrCode TreeEnumerator::FolderFound(const Name&) { return NoError; }
GSErrCode TreeEnumerator::LinkFound(const Name&) { return NoError; }
GSErrCode TreeEnumerator::FolderEntered(const Name&, const Folder&) { return NoError; }
GSErrCode TreeEnumerator::FolderExited(const Name&, const Folder&) { return NoError; }

GSErrCode TreeEnumerator::Do() {
  if (folder_.GetStatus() != NoError) return folder_.GetStatus();
  std::string path = folder_.GetLocation().ToPath();
  if (GSErrCode injected = fwinternal::EnumerateFailure(path)) return injected;
  std::vector<fwinternal::DirEntry> entries;
  // The listing is complete before the first entry is reported, so files that a callback adds or
  // removes do not change this run.
  if (GSErrCode err = fwinternal::ListFolder(path, &entries)) return err;
  for (const fwinternal::DirEntry& e : entries) {
    Name name(GS::UniString::FromUtf8(e.name));
    // Links are picked out first: isFolder is false for a link to a folder, so EntryFound would
    // report it as a file.
    GSErrCode answer = e.isLink ? LinkFound(name) : EntryFound(name, e.isFolder);
    if (answer != NoError) return answer;
  }
  return NoError;
}

}  // namespace IO
