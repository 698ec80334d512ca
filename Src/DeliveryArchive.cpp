#include "DeliveryArchive.h"

#include <sys/stat.h>
#include <zip.h>

namespace {

class ZipArchive {
public:
  explicit ZipArchive(zip_t* archive) : archive_(archive) {}
  ~ZipArchive()
  {
    if (archive_ != nullptr)
      zip_discard(archive_);
  }
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;
  zip_t* Get() const { return archive_; }

private:
  zip_t* archive_;
};

bool IsLetter(char c)
{
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Why one name may not be unpacked, or null.
const char* NameRefusal(const std::string& name)
{
  if (name.empty())
    return "has no name";
  if (name[0] == '/')
    return "has an absolute path";
  if (name.size() >= 2 && IsLetter(name[0]) && name[1] == ':')
    return "has a drive letter";
  if (name.find('\\') != std::string::npos)
    return "has a backslash";
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string::npos)
      end = name.size();
    if (name.compare(start, end - start, "..") == 0 && end - start == 2)
      return "has a \"..\" component";
    start = end + 1;
  }
  return nullptr;
}

// A symbolic link keeps its Unix file type in the upper half of the
// external attributes. That type is taken whichever system the archive names,
// since a tool may read it from any.
bool IsSymbolicLink(zip_t* archive, zip_uint64_t index)
{
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
    return true;  // what cannot be read cannot be trusted
  return ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// The entry's name as the report shows it: UTF-8, control characters as "?".
std::string Shown(const char* name)
{
  std::string shown = name != nullptr ? name : "";
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      c = '?';
  return shown;
}

}  // namespace

std::string DeliveryArchiveRefusal(const IO::Location& archive)
{
  // A pipe or a device would keep the reading waiting; the archive the user
  // chose may itself be reached through a link.
  struct stat st;
  if (::stat(archive.ToPath().c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return "it is not a regular file";
  int error = 0;
  // The consistency checks refuse an archive whose local entry headers say
  // other than its central directory, where the tool may read other names.
  ZipArchive zip(zip_open(archive.ToPath().c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (zip.Get() == nullptr) {
    zip_error_t why;
    zip_error_init_with_code(&why, error);
    std::string text = std::string("it cannot be read as a zip archive (") + zip_error_strerror(&why) + ")";
    zip_error_fini(&why);
    return text;
  }
  const zip_int64_t count = zip_get_num_entries(zip.Get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const zip_uint64_t index = static_cast<zip_uint64_t>(i);
    // The raw bytes are what the tool sees; the guessed UTF-8 form is what
    // a tool that decodes names sees, and what the report shows.
    const char* raw = zip_get_name(zip.Get(), index, ZIP_FL_ENC_RAW);
    const char* decoded = zip_get_name(zip.Get(), index, ZIP_FL_ENC_GUESS);
    const char* why = NameRefusal(raw != nullptr ? raw : "");
    if (why == nullptr)
      why = NameRefusal(decoded != nullptr ? decoded : "");
    if (why == nullptr && IsSymbolicLink(zip.Get(), index))
      why = "is a symbolic link";
    if (why != nullptr)
      return "the entry \"" + Shown(decoded != nullptr ? decoded : raw) + "\" " + why;
  }
  return std::string();
}
