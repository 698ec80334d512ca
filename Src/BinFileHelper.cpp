#include "BinFileHelper.h"

#include <cinttypes>
#include <new>
#include "ACAPinc.h"
#include "InputOutput/File.hpp"

namespace {

// Fewer (or more) bytes arrived than the file's length announced.
constexpr int kShortFile = -39;
constexpr USize kBlockSize = 256;

}  // namespace

int ReadBinaryData(std::vector<unsigned char>& out, IO::Location location)
{
  IO::File file(location, IO::File::Fail);
  UInt64 length = 0;
  GSErrCode err = file.GetDataLength(&length);
  if (err != NoError)
    return err;

  // The path is data in every message, never a format.
  const GS::UniString displayText = location.ToDisplayText();
  const auto path = displayText.ToCStr(CC_UTF8);
  err = file.Open(IO::File::ReadMode, IO::File::Mask);
  if (err != NoError) {
    ACAPI_WriteReport("3ds (%s) file error: %d", true, path.Get(), err);
    return err;
  }

  char buffer[kBlockSize];
  USize read = 0;
  err = file.ReadBin(buffer, kBlockSize, &read);
  // As for every later block, an error that comes with the file's last bytes (a
  // host may answer the end of a file so) is the end, not a failure.
  if (err != NoError && read != length) {
    ACAPI_WriteReport("3ds (%s) file pre-read error: %d, read: %d, totalRead: %" PRIu64 " out of %" PRIu64, true,
                      path.Get(), err, static_cast<int>(read), UInt64(0), length);
    return err;
  }
  UInt64 total = read;
  try {
    while (read > 0) {
      out.insert(out.end(), buffer, buffer + read);
      // A file that delivers more than it announced (one that grows while it is
      // read) is not read on and on.
      if (total > length)
        break;
      err = file.ReadBin(buffer, kBlockSize, &read);
      total += read;
      // A failed read at the file's end is its end, not a failure.
      if (err != NoError && total != length) {
        ACAPI_WriteReport("3ds (%s) file read error: %d, read: %d, totalRead: %" PRIu64 " out of %" PRIu64, true,
                          path.Get(), err, static_cast<int>(read), total, length);
        return err;
      }
    }
  } catch (const std::bad_alloc&) {
    ACAPI_WriteReport("3ds (%s) file read error totalRead: %" PRIu64 " out of %" PRIu64, true, path.Get(),
                      static_cast<UInt64>(out.size()), length);
    return APIERR_MEMFULL;
  }
  file.Close();
  if (total != length) {
    ACAPI_WriteReport("3ds (%s) file read error totalRead: %" PRIu64 " out of %" PRIu64, true, path.Get(), total,
                      length);
    return kShortFile;
  }
  return 0;
}
