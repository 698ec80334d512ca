#include "PlainFileBytes.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>
#include <new>

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

class PlainFile {
public:
  // O_NOFOLLOW refuses a link at the last name; O_NONBLOCK keeps the open of a
  // pipe from waiting for a writer before it is seen to be no regular file.
  explicit PlainFile(const IO::Location& location)
  {
    if (location.IsEmpty())
      return;
    fd_ = ::open(location.ToPath().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))
      return;
    size_ = static_cast<UInt64>(st.st_size);
    plain_ = true;
  }
  ~PlainFile()
  {
    if (fd_ >= 0)
      ::close(fd_);
  }
  PlainFile(const PlainFile&) = delete;
  PlainFile& operator=(const PlainFile&) = delete;

  bool IsPlain() const { return plain_; }
  UInt64 Size() const { return size_; }

  // Fills the buffer whole unless the file ends first; the count of bytes
  // read, or -1 on a read error.
  long Read(char* buffer, std::size_t size)
  {
    std::size_t done = 0;
    while (done < size) {
      const ssize_t got = ::read(fd_, buffer + done, size - done);
      if (got < 0 && errno == EINTR)
        continue;
      if (got < 0)
        return -1;
      if (got == 0)
        break;
      done += static_cast<std::size_t>(got);
    }
    return static_cast<long>(done);
  }

private:
  int fd_ = -1;
  UInt64 size_ = 0;
  bool plain_ = false;
};

}  // namespace

bool SamePlainFileBytes(const IO::Location& first, const IO::Location& second)
{
  PlainFile a(first);
  PlainFile b(second);
  if (!a.IsPlain() || !b.IsPlain() || a.Size() != b.Size())
    return false;
  const std::unique_ptr<char[]> blocks(new (std::nothrow) char[2 * kBlockSize]);
  if (blocks == nullptr)
    return false;
  char* const blockA = blocks.get();
  char* const blockB = blocks.get() + kBlockSize;
  for (;;) {
    const long readA = a.Read(blockA, kBlockSize);
    const long readB = b.Read(blockB, kBlockSize);
    if (readA < 0 || readB < 0 || readA != readB)
      return false;
    if (readA == 0)
      return true;
    if (std::memcmp(blockA, blockB, static_cast<std::size_t>(readA)) != 0)
      return false;
  }
}
