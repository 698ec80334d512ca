// IO::Folder: one folder of the file system.
#pragma once
#include "InputOutput/Location.hpp"

namespace IO {

class Folder {
public:
  enum OnNotFound { Fail = 0, Create = 1, Ignore = 2 };
  enum OnAccessDenied { FailOnAccessDenied = 0, ThrowOnAccessDenied = 1, Mask = 2 };
  enum DataSafety { Normal = 0, Safe = 1 };

  // Status 0 exactly when the location names an existing folder (or, with
  // Create, when it could be created).
  Folder(const Location& location, OnNotFound onNotFound = Fail);
  Folder(const Folder&) = default;

  GSErrCode GetStatus() const { return status_; }
  GSErrCode GetLocation(Location* location) const;
  const Location& GetLocation() const { return location_; }
  bool IsWriteable() const;

  // Calls the callback once per direct entry, in name order (byte order of the
  // UTF-8 names), until it answers false. "." and ".." are not entries; a
  // symbolic link to a folder counts as a folder.
  using EnumCallback = bool (*)(const Folder& folder, const Name& name, bool isFolder, void* userData);
  GSErrCode Enumerate(EnumCallback callback, void* userData) const;

  GSErrCode CreateFolder(const Name& name);
  GSErrCode CreateFile(const Name& name);
  // Deletes the named entry; a folder goes with its whole content. A symbolic
  // link is removed itself, never followed.
  GSErrCode Delete(const Name& name, DataSafety safety = Normal, OnAccessDenied onAccessDenied = FailOnAccessDenied);
  bool Contains(const Name& name) const;

private:
  Location location_;
  GSErrCode status_ = NoError;
};

}  // namespace IO
