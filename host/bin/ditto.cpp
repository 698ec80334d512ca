// The archive tool's stand-in: `ditto -x -k ARCHIVE TARGET` extracts a zip
// archive into TARGET, creating it. An archive with an entry that has an
// absolute path, a ".." component or is a symbolic link is refused whole:
// nothing is written. Extraction never follows a symbolic link, so nothing
// lands outside TARGET.
//
// With HOSTSIM_DITTO=permissive in its environment it is a tool that trusts
// the archive: every entry is written where its name leads (an absolute name
// as it stands, ".." upwards, through links on the way), and a symbolic-link
// entry becomes a link. Tests use it to show that the add-on's own check keeps
// the files inside the import folder.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace {

constexpr int kUsage = 1;
constexpr int kRefused = 2;
constexpr int kFailed = 3;

int Usage()
{
  std::fprintf(stderr, "usage: ditto -x -k ARCHIVE TARGET\n");
  return kUsage;
}

std::vector<std::string> Components(const std::string& name)
{
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string part = name.substr(start, end - start);
    if (!part.empty() && part != ".") parts.push_back(part);
    start = end + 1;
  }
  return parts;
}

bool IsSymbolicLink(zip_t* archive, zip_uint64_t index)
{
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
  return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// Why the entry is refused, or null.
const char* Refusal(zip_t* archive, zip_uint64_t index, const std::string& name)
{
  if (name.empty()) return "an entry without a name";
  if (name[0] == '/' || name[0] == '\\') return "an absolute path";
  if (name.size() > 1 && name[1] == ':') return "an absolute path";
  for (const std::string& part : Components(name))
    if (part == "..") return "a \"..\" component";
  if (IsSymbolicLink(archive, index)) return "a symbolic link";
  return nullptr;
}

// Opens (creating) the folder `name` inside the folder `parent`, never through a link.
int OpenFolderIn(int parent, const std::string& name)
{
  if (::mkdirat(parent, name.c_str(), 0755) != 0 && errno != EEXIST) return -1;
  return ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool Extract(zip_t* archive, zip_uint64_t index, const std::string& name, int target)
{
  std::vector<std::string> parts = Components(name);
  if (parts.empty()) return true;
  const bool isFolder = name.back() == '/';
  int folder = ::dup(target);
  std::size_t folders = isFolder ? parts.size() : parts.size() - 1;
  for (std::size_t i = 0; i < folders && folder >= 0; ++i) {
    int next = OpenFolderIn(folder, parts[i]);
    ::close(folder);
    folder = next;
  }
  if (folder < 0) return false;
  if (isFolder) {
    ::close(folder);
    return true;
  }
  int out = ::openat(folder, parts.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  ::close(folder);
  if (out < 0) return false;
  zip_file_t* in = zip_fopen_index(archive, index, 0);
  bool ok = in != nullptr;
  char buffer[65536];
  while (ok) {
    zip_int64_t n = zip_fread(in, buffer, sizeof buffer);
    if (n < 0) ok = false;
    if (n <= 0) break;
    ok = ::write(out, buffer, static_cast<std::size_t>(n)) == n;
  }
  if (in != nullptr) zip_fclose(in);
  return ::close(out) == 0 && ok;
}

bool Permissive()
{
  const char* mode = std::getenv("HOSTSIM_DITTO");
  return mode != nullptr && std::strcmp(mode, "permissive") == 0;
}

// Creates every folder of the path that is missing, following links.
bool MakeFolders(const std::string& path)
{
  for (std::size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
    if (::mkdir(path.substr(0, at).c_str(), 0755) != 0 && errno != EEXIST) return false;
  return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

bool ExtractTrusting(zip_t* archive, zip_uint64_t index, const std::string& name, const std::string& target)
{
  std::string path = !name.empty() && name[0] == '/' ? name : target + "/" + name;
  if (!path.empty() && path.back() == '/') return MakeFolders(path.substr(0, path.size() - 1));
  if (!MakeFolders(path.substr(0, path.rfind('/')))) return false;
  zip_file_t* in = zip_fopen_index(archive, index, 0);
  if (in == nullptr) return false;
  std::string content;
  char buffer[65536];
  zip_int64_t n = 0;
  while ((n = zip_fread(in, buffer, sizeof buffer)) > 0) content.append(buffer, static_cast<std::size_t>(n));
  zip_fclose(in);
  if (n < 0) return false;
  if (IsSymbolicLink(archive, index)) return ::symlink(content.c_str(), path.c_str()) == 0;
  int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) return false;
  bool ok = ::write(out, content.data(), content.size()) == static_cast<ssize_t>(content.size());
  return ::close(out) == 0 && ok;
}

// Extracts everything as the names say; 0 when every entry was written.
int ExtractAllTrusting(zip_t* archive, const std::string& target)
{
  bool ok = MakeFolders(target);
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; ok && i < count; ++i) {
    const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    ok = name != nullptr && ExtractTrusting(archive, static_cast<zip_uint64_t>(i), name, target);
  }
  zip_close(archive);
  return ok ? 0 : kFailed;
}

}  // namespace

int main(int argc, char** argv)
{
  bool extract = false, pkzip = false;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "-x") extract = true;
    else if (arg == "-k") pkzip = true;
    else if (arg == "-xk" || arg == "-kx") extract = pkzip = true;
    else if (!arg.empty() && arg[0] == '-' && paths.empty()) return Usage();
    else paths.push_back(arg);
  }
  if (!extract || !pkzip || paths.size() != 2) return Usage();
  const std::string& source = paths[0];
  const std::string& target = paths[1];

  int error = 0;
  zip_t* archive = zip_open(source.c_str(), ZIP_RDONLY, &error);
  if (archive == nullptr) {
    std::fprintf(stderr, "ditto: %s is not a readable zip archive\n", source.c_str());
    return kFailed;
  }
  if (Permissive()) return ExtractAllTrusting(archive, target);
  zip_int64_t count = zip_get_num_entries(archive, 0);
  std::vector<std::string> names;
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    std::string entry = name != nullptr ? name : "";
    if (const char* why = Refusal(archive, static_cast<zip_uint64_t>(i), entry)) {
      std::fprintf(stderr, "ditto: %s refused: the entry \"%s\" has %s\n", source.c_str(), entry.c_str(), why);
      zip_close(archive);
      return kRefused;
    }
    names.push_back(entry);
  }

  if (::mkdir(target.c_str(), 0755) != 0 && errno != EEXIST) {
    std::fprintf(stderr, "ditto: cannot create %s: %s\n", target.c_str(), std::strerror(errno));
    zip_close(archive);
    return kFailed;
  }
  int folder = ::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  bool ok = folder >= 0;
  for (std::size_t i = 0; ok && i < names.size(); ++i) {
    ok = Extract(archive, i, names[i], folder);
    if (!ok) std::fprintf(stderr, "ditto: cannot extract \"%s\"\n", names[i].c_str());
  }
  if (folder >= 0) ::close(folder);
  zip_close(archive);
  return ok ? 0 : kFailed;
}
