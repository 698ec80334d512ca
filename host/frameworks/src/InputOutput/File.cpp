// IO::File on a POSIX descriptor. Reads go through a buffer of BufferSize
// bytes, so that many small ReadBin calls cost few read() calls.
#include "InputOutput/File.hpp"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include "Internal/HostState.hpp"

namespace IO {

namespace {

// Reads, writes and positions one file through a descriptor held in Impl, which Open sets up and
// Close gives back; reading, writing and seeking are refused without it. ReadBin delivers from a
// buffer in Impl, so the descriptor may stand ahead of the place the caller has reached, and
// LogicalPosition makes up the difference. WriteBin and SetDataLength therefore call DropBuffer
// before they touch the file, while Seek just discards what was read ahead. Open, WriteBin and
// GetDataLength also look up settings for the path in the shared HostState, under its mutex, and
// these can replace a result or cut the data short.
constexpr std::size_t BufferSize = 64 * 1024;
constexpr UInt64 NoLimit = std::numeric_limits<UInt64>::max();

bool Readable(File::OpenMode mode) { return mode == File::ReadMode || mode == File::ReadWriteMode; }

// Repeats a read that a signal interrupted. Each attempt is counted, repeats included, and the
// lock is released before read() so that a slow read does not hold up other users of the host
// state.
ssize_t SystemRead(int fd, char* buffer, std::size_t n) {
  for (;;) {
    {
      fwinternal::HostState& s = fwinternal::State();
      std::lock_guard<std::mutex> lock(s.mutex);
      ++s.fileReadSystemCalls;
    }
    ssize_t got = ::read(fd, buffer, n);
    if (got >= 0 || errno != EINTR) return got;
  }
}

// The writing flag matters only for codes not listed: ENOSPC gives CreationError for a writing
// mode, while an unlisted code in ReadMode gives FileNotFound.
GSErrCode OpenError(int err, bool writing) {
  switch (err) {
    case ENOENT:
    case ENOTDIR: return FileNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return AccessDenied;
    case EISDIR: return NotAFile;
    case EMFILE:
    case ENFILE: return NoMoreOSFile;
    default: return writing ? CreationError : FileNotFound;
  }
}

// 0 for an existing regular file, else the code that says why not.
GSErrCode FileKind(const std::string& path) {
  struct stat st;
  // stat follows links, so a link to a regular file counts as one. Every stat failure becomes
  // FileNotFound, whatever errno says.
  if (::stat(path.c_str(), &st) != 0) return FileNotFound;
  return S_ISREG(st.st_mode) ? NoError : NotAFile;
}

}  // namespace

struct File::Impl {
  int fd = -1;
  OpenMode mode = ReadMode;
  std::vector<char> buffer;
  std::size_t bufferPos = 0;  // next byte to deliver
  std::size_t bufferEnd = 0;  // bytes held
  UInt64 fileOffset = 0;      // where the descriptor reads next
  UInt64 readLimit = NoLimit; // injected: bytes the file delivers at most
  FrameworkHost::EndOfFileRead endMode = FrameworkHost::EndOfFileRead::ZeroBytesNoError;

  // After a first 10-byte read from a large file, fileOffset and bufferEnd are 65536 and bufferPos
  // is 10, so the result is 65536 - 65526 = 10.
  UInt64 LogicalPosition() const { return fileOffset - (bufferEnd - bufferPos); }
  // Needed before a write: with unread bytes in the buffer the descriptor is past the reader, and
  // the write would land after the read-ahead. A used-up buffer needs no lseek, since both
  // positions then agree.
  void DropBuffer() {
    if (bufferPos < bufferEnd) {
      // Put the descriptor back where the reader stands.
      fileOffset = LogicalPosition();
      ::lseek(fd, static_cast<off_t>(fileOffset), SEEK_SET);
    }
    bufferPos = bufferEnd = 0;
  }
};

File::File(const Location& location, OnNotFound onNotFound) : location_(location) {
  if (location_.IsEmpty()) {
    status_ = IllegalLocation;
    return;
  }
  std::string path = location_.ToPath();
  status_ = FileKind(path);
  if (status_ == FileNotFound && onNotFound == Create) {
    // Without O_TRUNC, a file that appears after the FileKind check keeps its contents. The
    // descriptor is closed at once; the constructor leaves the object unopened.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
      status_ = OpenError(errno, true);
      // ENOENT while creating points to the path leading to the file, so the caller is told that
      // creation failed.
      if (status_ == FileNotFound) status_ = CreationError;
    } else {
      ::close(fd);
      status_ = NoError;
    }
  }
}

File::~File() {
  // Impl has no destructor that closes the descriptor, so Close must run before the delete.
  Close();
  delete impl_;
}

GSErrCode File::GetLocation(Location* location) const {
  if (location == nullptr) return IllegalLocation;
  *location = location_;
  return NoError;
}

GSErrCode File::GetDataLength(UInt64* length) const {
  if (length == nullptr) return IllegalPosition;
  *length = 0;
  if (location_.IsEmpty()) return IllegalLocation;
  std::string path = location_.ToPath();
  struct stat st;
  // An open file is measured through its descriptor, which still works after the path has been
  // renamed or removed.
  if (IsOpen()) {
    if (::fstat(impl_->fd, &st) != 0) return ReadError;
  } else {
    GSErrCode kind = FileKind(path);
    if (kind != NoError) return kind;
    if (::stat(path.c_str(), &st) != 0) return FileNotFound;
  }
  *length = static_cast<UInt64>(st.st_size);
  fwinternal::HostState& s = fwinternal::State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // The override is applied only once the file has been found, and it changes the reported length,
  // not what ReadBin delivers.
  auto it = s.lengthOverrides.find(path);
  if (it != s.lengthOverrides.end()) *length = it->second;
  return NoError;
}

GSErrCode File::Open(OpenMode mode, OnAccessDenied /*onAccessDenied*/) {
  if (IsOpen()) Close();
  if (location_.IsEmpty()) return IllegalLocation;
  std::string path = location_.ToPath();
  UInt64 readLimit = NoLimit;
  FrameworkHost::EndOfFileRead endMode;
  {
    fwinternal::HostState& s = fwinternal::State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // A configured failure returns before ::open, so the file is neither created nor truncated.
    auto failure = s.openFailures.find(path);
    if (failure != s.openFailures.end()) return failure->second;
    auto limit = s.readLimits.find(path);
    if (limit != s.readLimits.end()) readLimit = limit->second;
    endMode = s.endOfFileRead;
  }
  int flags = O_CLOEXEC;
  switch (mode) {
    case ReadMode: flags |= O_RDONLY; break;
    case WriteMode: flags |= O_WRONLY | O_CREAT; break;  // bytes past those written stay
    case WriteEmptyMode: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;  // the file holds only what is written
    case WriteNewMode: flags |= O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW; break;
    case ReadWriteMode: flags |= O_RDWR | O_CREAT; break;
    case AppendMode: flags |= O_WRONLY | O_CREAT | O_APPEND; break;
    default: return IllegalPosition;
  }
  // WriteNewMode skips this check because O_EXCL tests and creates in one step. For the other
  // writing modes a missing file is fine, as O_CREAT makes it.
  if (mode != WriteNewMode) {
    GSErrCode kind = FileKind(path);
    if (kind == NotAFile) return NotAFile;
    if (kind == FileNotFound && mode == ReadMode) return FileNotFound;
  }
  int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) {
    if (mode == WriteNewMode && (errno == EEXIST || errno == ELOOP)) return CreationError;
    return OpenError(errno, mode != ReadMode);
  }
  // Impl survives Close and is reused; assigning a fresh one clears the position, buffer and limit
  // of the previous opening.
  if (impl_ == nullptr) impl_ = new Impl;
  *impl_ = Impl();
  impl_->fd = fd;
  impl_->mode = mode;
  impl_->readLimit = readLimit;
  impl_->endMode = endMode;
  if (mode == AppendMode) {
    off_t end = ::lseek(fd, 0, SEEK_END);
    impl_->fileOffset = end > 0 ? static_cast<UInt64>(end) : 0;
  }
  status_ = NoError;
  return NoError;
}

bool File::IsOpen() const { return impl_ != nullptr && impl_->fd >= 0; }

GSErrCode File::ReadBin(char* buffer, USize n, USize* read) {
  if (read != nullptr) *read = 0;
  if (!IsOpen()) return FileNotOpened;
  Impl& f = *impl_;
  if (!Readable(f.mode)) return AccessDenied;
  if (n == 0) return NoError;
  if (buffer == nullptr) return ReadError;
  // Allocated on the first read, so a file that is only written never pays for it.
  if (f.buffer.empty()) f.buffer.resize(BufferSize);

  USize delivered = 0;
  bool atEnd = false;
  // Buffered bytes go first, then the descriptor is read. With 10 bytes buffered, a request for
  // 70000 copies those 10 and asks for the other 69990 directly; a request for 100 on an empty
  // buffer asks for 65536 and copies 100.
  while (delivered < n) {
    if (f.bufferPos < f.bufferEnd) {
      std::size_t take = std::min<std::size_t>(n - delivered, f.bufferEnd - f.bufferPos);
      std::memcpy(buffer + delivered, f.buffer.data() + f.bufferPos, take);
      f.bufferPos += take;
      delivered += static_cast<USize>(take);
      continue;
    }
    // With a limit of 100 and fileOffset 40, 60 bytes are allowed. The comparison keeps the
    // unsigned subtraction from wrapping once the offset is past the limit.
    UInt64 allowed = f.readLimit > f.fileOffset ? f.readLimit - f.fileOffset : 0;
    if (allowed == 0) {
      atEnd = true;
      break;
    }
    std::size_t remaining = n - delivered;
    bool direct = remaining >= BufferSize;  // large reads bypass the buffer
    std::size_t want = std::min<UInt64>(direct ? remaining : BufferSize, allowed);
    ssize_t got = SystemRead(f.fd, direct ? buffer + delivered : f.buffer.data(), want);
    if (got < 0) {
      if (read != nullptr) *read = delivered;
      return ReadError;
    }
    if (got == 0) {
      atEnd = true;
      break;
    }
    // In a direct read the buffer is already used up, so advancing fileOffset alone keeps
    // LogicalPosition right.
    f.fileOffset += static_cast<UInt64>(got);
    if (direct) {
      delivered += static_cast<USize>(got);
    } else {
      f.bufferPos = 0;
      f.bufferEnd = static_cast<std::size_t>(got);
    }
  }
  if (read != nullptr) *read = delivered;
  // A request filled exactly at the end is not an end-of-file: reading 10 bytes of a 10-byte file
  // gives NoError, and the next read meets the end.
  if (!atEnd) return NoError;
  // For 16 bytes asked of a 10-byte file, 10 are delivered; only ShortReadWithError then returns
  // EndOfFile. ZeroBytesWithError waits for a read that delivers nothing.
  switch (f.endMode) {
    case FrameworkHost::EndOfFileRead::ZeroBytesNoError: return NoError;
    case FrameworkHost::EndOfFileRead::ZeroBytesWithError: return delivered == 0 ? EndOfFile : NoError;
    case FrameworkHost::EndOfFileRead::ShortReadWithError: return EndOfFile;
  }
  return NoError;
}

GSErrCode File::WriteBin(const char* buffer, USize n, USize* written) {
  if (written != nullptr) *written = 0;
  if (!IsOpen()) return FileNotOpened;
  Impl& f = *impl_;
  if (f.mode == ReadMode) return AccessDenied;
  if (n == 0) return NoError;
  if (buffer == nullptr) return WriteError;
  f.DropBuffer();

  std::string path = location_.ToPath();
  UInt64 cap = n;
  GSErrCode limitCode = NoError;
  bool limited = false;
  {
    fwinternal::HostState& s = fwinternal::State();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (const fwinternal::WriteLimit& limit : s.writeLimits) {
      // The size test comes first because the subtraction would wrap for a path shorter than the
      // suffix. The first matching entry decides, even when its limit is not reached.
      if (path.size() >= limit.pathSuffix.size() &&
          path.compare(path.size() - limit.pathSuffix.size(), limit.pathSuffix.size(), limit.pathSuffix) == 0) {
        // With n = 100 and a limit of 40, 40 bytes are written and the limit's code is returned.
        // The limit counts per call, not over the life of the file.
        if (limit.bytes < cap) {
          cap = limit.bytes;
          limited = true;
          limitCode = limit.code;
        }
        break;
      }
    }
  }
  UInt64 done = 0;
  while (done < cap) {
    ssize_t w = ::write(f.fd, buffer + done, static_cast<std::size_t>(cap - done));
    if (w < 0 && errno == EINTR) continue;
    // A result of 0 counts as failure too; otherwise the loop might never end. The bytes already
    // written are still reported and added to the offset.
    if (w <= 0) {
      if (written != nullptr) *written = static_cast<USize>(done);
      f.fileOffset += done;
      return errno == EACCES ? AccessDenied : WriteError;
    }
    done += static_cast<UInt64>(w);
  }
  f.fileOffset += done;
  if (written != nullptr) *written = static_cast<USize>(done);
  return limited ? limitCode : NoError;
}

GSErrCode File::Seek(UInt64 position) {
  if (!IsOpen()) return FileNotOpened;
  Impl& f = *impl_;
  // A larger value would not fit in off_t, the signed type lseek takes.
  if (position > static_cast<UInt64>(std::numeric_limits<off_t>::max())) return IllegalPosition;
  f.bufferPos = f.bufferEnd = 0;
  if (::lseek(f.fd, static_cast<off_t>(position), SEEK_SET) < 0) return IllegalPosition;
  f.fileOffset = position;
  return NoError;
}

GSErrCode File::GetPosition(UInt64* position) const {
  if (position == nullptr) return IllegalPosition;
  *position = 0;
  if (!IsOpen()) return FileNotOpened;
  // O_APPEND moves the descriptor to the end at each write, so the system is asked instead of
  // trusting fileOffset.
  if (impl_->mode == AppendMode) {
    off_t end = ::lseek(impl_->fd, 0, SEEK_CUR);
    *position = end > 0 ? static_cast<UInt64>(end) : 0;
    return NoError;
  }
  *position = impl_->LogicalPosition();
  return NoError;
}

GSErrCode File::SetDataLength(UInt64 length) {
  if (!IsOpen()) return FileNotOpened;
  if (impl_->mode == ReadMode) return AccessDenied;
  if (length > static_cast<UInt64>(std::numeric_limits<off_t>::max())) return IllegalPosition;
  // Bytes read ahead could lie past the new length; dropping them makes the next read see the
  // changed file.
  impl_->DropBuffer();
  if (::ftruncate(impl_->fd, static_cast<off_t>(length)) != 0) return WriteError;
  return NoError;
}

GSErrCode File::Close() {
  if (!IsOpen()) return FileNotOpened;
  int fd = impl_->fd;
  // Marked closed before ::close, so a second Close returns FileNotOpened whatever the first one
  // returned.
  impl_->fd = -1;
  impl_->buffer.clear();
  impl_->buffer.shrink_to_fit();
  const bool closed = ::close(fd) == 0;
  // The descriptor is already closed here, so an injected failure changes only the code returned.
  if (GSErrCode injected = fwinternal::CloseFailure(location_.ToPath())) return injected;
  return closed ? NoError : WriteError;
}

}  // namespace IO
