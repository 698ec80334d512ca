// The project's library list and the parts found in its folders.
#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include "LibPartFile.hpp"
#include "Operations.hpp"
#include "Files.hpp"
#include "Text.hpp"

namespace hostsim {

namespace {

// A plain prefix test would not do: "/lib" holds "/lib" and "/lib/a" but not "/library", since a
// slash must follow the folder's name.
bool Within(const std::string& path, const std::string& folder)
{
  return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                            path[folder.size()] == '/');
}

bool HasPictureExtension(const std::string& name)
{
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = name.substr(dot + 1);
  // The cast to unsigned char matters because tolower is undefined for negative values, which
  // bytes above 0x7F can be as plain char.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == "jpg" || ext == "jpeg" || ext == "png" || ext == "gif" || ext == "tif" || ext == "tiff";
}

// Parts of one folder and its sub-folders, in name order; symbolic links are not followed.
struct IndexPlan {
  std::map<std::string, Int32> known;   // file -> index it had
  Int32 next = 1;
  std::map<std::string, LibPart> previous;  // file -> the part as it was read or written
};

// Appends the parts of a folder to host.parts, going down into sub-folders as it meets them in
// name order. Files that are neither parts nor pictures are passed over, and a folder that can't
// be opened gives nothing.
void ScanFolder(Host::Impl& host, const std::string& folder, int depth, IndexPlan& plan)
{
  // The library folder itself has depth 0, so 32 levels below it are still scanned.
  if (depth > 32) return;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> names;
  // All names are collected and the folder is closed before any sub-folder is entered, so the
  // recursion holds one folder open at a time.
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  // readdir gives no fixed order; sorting makes the indexes of newly found files repeatable.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    std::string path = folder + "/" + name;
    struct stat st;
    // lstat describes the link itself. Following links could lead in circles or out of the
    // library.
    if (::lstat(path.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) continue;
    if (S_ISDIR(st.st_mode)) {
      ScanFolder(host, path, depth + 1, plan);
      continue;
    }
    if (!S_ISREG(st.st_mode)) continue;
    LibPart part;
    std::string error;
    // The extension has four characters, and a file called just ".gsm" is left out. Unlike picture
    // extensions, it is compared case by case as written.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, kLibPartExtension) == 0) {
      const FileStamp stamp = StampOf(st);
      auto previous = plan.previous.find(path);
      auto stamped = host.partStamps.find(path);
      // The part in memory is reused only if it was in the list before and the file still has the
      // stamp of the last read or save; otherwise the file is parsed again.
      if (previous != plan.previous.end() && stamped != host.partStamps.end() && stamped->second == stamp) {
        part = std::move(previous->second);
        // The part has been moved out, so its entry must go. If nested libraries lead to the file
        // again, it is read afresh and then dropped as a duplicate below.
        plan.previous.erase(previous);
      } else if (ReadLibPartFile(path, &part, &error)) {
        host.partStamps[path] = stamp;
      } else {
        // One damaged file doesn't stop the scan; it is reported and left out, and without a stamp
        // the next scan tries it again.
        host.partStamps.erase(path);
        std::cerr << "hostsim: library part skipped: " << error << "\n";
        continue;
      }
    } else if (HasPictureExtension(name)) {
      part.name = name;
      part.type = APILib_PictID;
      part.file = path;
      part.registeredFile = true;
    } else {
      continue;
    }
    // One library can lie inside another, and then the file is met twice. The first meeting wins;
    // a cleared path marks the later one for skipping.
    for (const LibPart& seen : host.parts)
      if (seen.file == part.file) part.file.clear();
    if (part.file.empty()) continue;
    auto known = plan.known.find(part.file);
    part.index = known != plan.known.end() ? known->second : plan.next++;
    host.parts.push_back(std::move(part));
  }
}

void EnsureEmbeddedLibrary(Host::Impl& host)
{
  const std::string embedded = host.EmbeddedLibraryPath();
  // Entries are compared by path, so an embedded library listed under another name or kind is not
  // added a second time.
  for (const LibraryEntry& entry : host.project.libraries)
    if (entry.path == embedded) return;
  LibraryEntry entry;
  entry.path = embedded;
  entry.name = "Embedded Library";
  entry.kind = API_EmbeddedLibrary;
  host.project.libraries.insert(host.project.libraries.begin(), entry);
}

}  // namespace

// Rebuilds host.parts from the disk. The old list first goes into the plan, which supplies known
// indexes and parts that need no reading; then the folders are scanned in the order of the library
// list. Pointers to parts from before the call are void afterwards.
void ScanLibraries(Host::Impl& host)
{
  EnsureEmbeddedLibrary(host);
  // A part keeps its index while its file stays in a loaded library; indexes are never reused.
  IndexPlan plan;
  // Indexes have to be collected before the loop below moves the parts away.
  for (const LibPart& part : host.parts) {
    plan.known[part.file] = part.index;
    plan.next = std::max(plan.next, part.index + 1);
  }
  // With parts 3 and 7 in the list and nextPartIndex at 10, numbering goes on at 10, so the number
  // of a part that has since disappeared is not given out again.
  plan.next = std::max(plan.next, host.nextPartIndex);
  for (LibPart& part : host.parts)
    if (!part.registeredFile) plan.previous.emplace(part.file, std::move(part));
  host.parts.clear();
  // A library whose folder is missing stays in the project's list but contributes no parts.
  for (const LibraryEntry& library : host.project.libraries)
    if (IsFolder(library.path)) ScanFolder(host, library.path, 0, plan);
  host.nextPartIndex = plan.next;
}

// When libraries are nested, the first one in list order is returned, which need not be the
// innermost.
const LibraryEntry* LibraryHolding(const Host::Impl& host, const std::string& path)
{
  for (const LibraryEntry& library : host.project.libraries)
    if (Within(path, library.path)) return &library;
  return nullptr;
}

// One reason is enough: the library's own flag or kind, a fault set for this folder or one above
// it, or the system's refusal. A folder that doesn't exist counts as read-only too, because access
// fails on it.
bool IsReadOnlyFolder(Host::Impl& host, const std::string& folder)
{
  const LibraryEntry* library = LibraryHolding(host, folder);
  if (library != nullptr && (library->readOnly || library->kind == API_BuiltInLibrary)) return true;
  std::string faulted = host.faults.Value("readonly");
  if (!faulted.empty() && Within(folder, faulted)) return true;
  return ::access(folder.c_str(), W_OK) != 0;
}

GSErrCode GetLibraries(Host::Impl& host, GS::Array<API_LibraryInfo>* libraries, Int32* embeddedIndex)
{
  if (libraries == nullptr) return APIERR_BADPARS;
  if (GSErrCode err = host.faults.Check("glib")) return err;
  libraries->Clear();
  Int32 embedded = -1;
  const std::string embeddedPath = host.EmbeddedLibraryPath();
  for (const LibraryEntry& entry : host.project.libraries) {
    API_LibraryInfo info;
    info.location = IO::Location(entry.path.c_str(), CC_UTF8);
    info.name = GS::UniString::FromUtf8(entry.name);
    info.libraryType = entry.kind;
    info.readOnly = entry.readOnly;
    info.available = IsFolder(entry.path);
    // Taken before the Push, the size equals the position this entry is about to get, counted from
    // 0. Without an embedded library the result stays -1.
    if (entry.path == embeddedPath && embedded < 0) embedded = static_cast<Int32>(libraries->GetSize());
    libraries->Push(info);
  }
  // A fault value overrides the index found, so a caller can be given one that matches no entry.
  if (host.faults.HasValue("glib-embedded-index")) embedded = std::atoi(host.faults.Value("glib-embedded-index").c_str());
  if (embeddedIndex != nullptr) *embeddedIndex = embedded;
  return NoError;
}

GSErrCode SetLibraries(Host::Impl& host, const GS::Array<API_LibraryInfo>* libraries)
{
  if (libraries == nullptr) return APIERR_BADPARS;
  if (GSErrCode err = host.faults.Check("slib")) return err;
  std::vector<LibraryEntry> list;
  for (const API_LibraryInfo& info : *libraries) {
    // Entries without a location are dropped silently and don't make the call fail.
    if (info.location.IsEmpty()) continue;
    LibraryEntry entry;
    entry.path = info.location.ToPath();
    entry.name = info.name.ToUtf8();
    entry.kind = info.libraryType == API_Undefined ? API_LocalLibrary : info.libraryType;
    entry.readOnly = info.readOnly;
    list.push_back(entry);
  }
  host.Mark("libraries set begin");
  // The whole list is replaced, not merged. Parts from libraries that are no longer listed
  // disappear with the scan that follows.
  host.project.libraries = list;
  ScanLibraries(host);   // the project's embedded library always stays
  host.Mark("libraries set end");
  return NoError;
}

GSErrCode AddLibrary(Host::Impl& host, const IO::Location* folder)
{
  if (folder == nullptr || folder->IsEmpty()) return APIERR_BADPARS;
  if (GSErrCode err = host.faults.Check("alib")) return err;
  std::string path = folder->ToPath();
  if (!IsFolder(path)) return APIERR_BADPARS;
  // Adding a folder that is already listed succeeds without another scan. Paths are compared as
  // text.
  for (const LibraryEntry& entry : host.project.libraries)
    if (entry.path == path) return NoError;
  LibraryEntry entry;
  entry.path = path;
  entry.name = path.substr(path.rfind('/') + 1);
  entry.kind = API_LocalLibrary;
  host.project.libraries.push_back(entry);
  ScanLibraries(host);
  return NoError;
}

GSErrCode CopyFilesIntoLibrary(Host::Impl& host, const IO::Location* folder, const GS::Array<IO::Location>* files,
                               const bool* overwrite)
{
  if (folder == nullptr || files == nullptr) return APIERR_BADPARS;
  if (GSErrCode err = host.faults.Check("cfil")) return err;
  std::string target = folder->ToPath();
  if (!IsFolder(target) || LibraryHolding(host, target) == nullptr) return APIERR_BADPARS;
  if (IsReadOnlyFolder(host, target)) return APIERR_READONLY;
  const bool replace = overwrite != nullptr && *overwrite;
  // A file that fails doesn't stop the others, so some may have been copied when an error is
  // returned. With several failures the last one is reported.
  GSErrCode result = NoError;
  for (const IO::Location& file : *files) {
    std::string source = file.ToPath();
    if (!IsFile(source)) {
      result = APIERR_BADPARS;
      continue;
    }
    std::string copy = target + "/" + source.substr(source.rfind('/') + 1);
    // Without this test a file already in place would be reported as APIERR_NAMEALREADYUSED when
    // replacing is off.
    if (copy == source) continue;
    if (IsFile(copy) && !replace) {
      result = APIERR_NAMEALREADYUSED;
      continue;
    }
    // A host replaces a file it finds there; it writes through no link and
    // over no other kind of entry.
    struct stat existing;
    if (::lstat(copy.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
      result = APIERR_GENERAL;
      continue;
    }
    // The source is read in full before the target is opened and truncated, so its content
    // survives even if two different paths lead to the same file.
    std::ifstream in(source, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream out(copy, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the test below, so that a failure to write out the last buffered bytes is
    // noticed too.
    out.close();
    if (!in.good() && !in.eof()) result = APIERR_GENERAL;
    if (!out) result = APIERR_GENERAL;
  }
  // No scan is made here: the copies are not in host.parts until ScanLibraries or LibPartRegister
  // adds them.
  return result;
}

GSErrCode OverwriteLibPart(Host::Impl& host, const bool* on)
{
  if (on == nullptr) return APIERR_BADPARS;
  // Stays in force until the next call and is consulted by LibPartCreate, not by the copying of
  // files, which has its own parameter.
  host.overwriteLibParts = *on;
  return NoError;
}

}  // namespace hostsim
