// IO::FileSystem: special locations set by the host, folder creation, moves.
#pragma once
#include "InputOutput/Location.hpp"

namespace IO {

class FileSystem {
public:
  // Special locations. The host sets them at start-up (FrameworkHost/Services.hpp).
  enum SpecialLocation : Int32 {
    ApplicationFolder = 1,
    ApplicationFile = 2,
    UserDocuments = 3,
    UserHome = 4,
    TemporaryFolder = 5,
    UserLocalSettings = 6,
    Desktop = 7,
    Applications = 8,
    CommonDocuments = 9,
    CommonApplicationData = 10,
    UserApplicationData = 11,
    ProgramFiles = 12,
    UserDocumentsRoot = 13
  };
  enum OnAccessDenied { FailOnAccessDenied = 0, ThrowOnAccessDenied = 1, Mask = 2 };
  enum DataSafety { Normal = 0, Safe = 1 };

  // Fails when the host has not set the location.
  GSErrCode GetSpecialLocation(Int32 which, Location* location) const;
  // An existing folder stays as it is and answers 0.
  GSErrCode CreateFolder(const Location& location, OnAccessDenied onAccessDenied = FailOnAccessDenied);
  // Moves (renames) a file or folder. An existing file target is replaced,
  // unless the host runs Move strictly (FrameworkHost::SetStrictMove): then
  // every existing target is refused with TargetExists.
  GSErrCode Move(const Location& source, const Location& target, DataSafety safety = Normal);
  // Copies a file (replacing a file target) or a folder with its content (the
  // target must not exist); symbolic links are copied as links.
  GSErrCode Copy(const Location& source, const Location& target);
  // Deletes a file, a symbolic link (never followed) or a folder with its whole
  // content; the root is refused.
  GSErrCode Delete(const Location& location);
  bool Exists(const Location& location) const;
  // IsFolder and IsFile follow a link; IsLink tells a symbolic link itself.
  bool IsFolder(const Location& location) const;
  bool IsLink(const Location& location) const;
  bool IsFile(const Location& location) const;
};

extern FileSystem fileSystem;

}  // namespace IO
