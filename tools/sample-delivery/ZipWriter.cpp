#include "ZipWriter.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/stat.h>
#include <zip.h>

namespace sample {
namespace {

// 2021-06-01 12:00:00 UTC: a fixed time, so that the archive does not change from run to run.
constexpr time_t kFixedTime = 1622548800;

std::string ZipError(zip_t* archive) { return zip_error_strerror(zip_get_error(archive)); }

}  // namespace

bool WriteZip(const std::string& path, const std::vector<DeliveryFile>& files, std::string& error)
{
  // libzip writes to a temporary file beside the target; an old archive must go first,
  // since ZIP_TRUNCATE alone would still read it.
  std::remove(path.c_str());
  // Zip entries carry local time: taken in UTC, the fixed time gives the same bytes in every time zone.
  setenv("TZ", "UTC", 1);
  tzset();
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
  if (archive == nullptr) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    error = path + ": " + zip_error_strerror(&e);
    zip_error_fini(&e);
    return false;
  }
  for (const DeliveryFile& file : files) {
    const bool isFolder = !file.path.empty() && file.path.back() == '/';
    zip_int64_t index = -1;
    if (isFolder) {
      index = zip_dir_add(archive, file.path.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      zip_source_t* source = zip_source_buffer(archive, file.bytes.data(), file.bytes.size(), 0);
      if (source != nullptr) {
        index = zip_file_add(archive, file.path.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0)
          zip_source_free(source);
      }
    }
    const zip_uint32_t mode = isFolder ? (S_IFDIR | 0755) : (S_IFREG | 0644);
    if (index < 0 || zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), kFixedTime, 0) != 0 ||
        zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX, mode << 16) != 0 ||
        (!isFolder && zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                               file.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 9) != 0)) {
      error = file.path + ": " + ZipError(archive);
      zip_discard(archive);
      return false;
    }
  }
  if (zip_close(archive) != 0) {
    error = path + ": " + ZipError(archive);
    zip_discard(archive);
    return false;
  }
  return true;
}

std::string ArchiveBaseName(const std::string& path)
{
  const std::size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace sample
