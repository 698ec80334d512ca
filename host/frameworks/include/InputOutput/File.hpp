// IO::File: one file of the file system.
#pragma once
#include "InputOutput/Location.hpp"

namespace IO {

class File {
public:
  enum OnNotFound { Fail = 0, Create = 1, Ignore = 2 };
  enum OpenMode { ReadMode = 0, WriteMode = 1, ReadWriteMode = 2, WriteEmptyMode = 3, AppendMode = 4, WriteNewMode = 5 };
  enum OnAccessDenied { FailOnAccessDenied = 0, ThrowOnAccessDenied = 1, Mask = 2 };

  // Status 0 exactly when the location names an existing regular file (or,
  // with Create, when the file could be created). Opening in a write mode
  // creates a missing file. WriteMode writes from the start and keeps what
  // lies past the bytes written, as a host's may; WriteEmptyMode empties the
  // file first, so that it afterwards holds exactly the bytes written.
  // WriteNewMode creates the file and fails with CreationError when any entry
  // of its name is there already (a link is never followed).
  File(const Location& location, OnNotFound onNotFound = Fail);
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  GSErrCode GetStatus() const { return status_; }
  GSErrCode GetLocation(Location* location) const;

  // Works before Open; an error for a missing file.
  GSErrCode GetDataLength(UInt64* length) const;
  GSErrCode Open(OpenMode mode, OnAccessDenied onAccessDenied = FailOnAccessDenied);
  bool IsOpen() const;
  // Reads up to n bytes; *read gets the bytes delivered. At the end of the file the
  // host may deliver fewer or 0 bytes, with or without an error.
  GSErrCode ReadBin(char* buffer, USize n, USize* read = nullptr);
  GSErrCode WriteBin(const char* buffer, USize n, USize* written = nullptr);
  GSErrCode Seek(UInt64 position);
  GSErrCode GetPosition(UInt64* position) const;
  GSErrCode SetDataLength(UInt64 length);
  GSErrCode Close();

private:
  struct Impl;
  Location location_;
  GSErrCode status_ = NoError;
  Impl* impl_ = nullptr;
};

}  // namespace IO
