// The host's file layer: start and stop, error codes.
#pragma once
#include "GSRoot/GSRoot.hpp"

namespace IO {

// Error codes, by class (the second-lowest byte of 0x8101xxxx).
enum : GSErrCode {
  LocationErrors = static_cast<GSErrCode>(0x81010000),
  IllegalLocation = static_cast<GSErrCode>(0x81010001),   // empty or malformed location
  IllegalLocalName = static_cast<GSErrCode>(0x81010002),  // a name that is empty, ".", "..", or holds "/" or NUL
  NoLocalName = static_cast<GSErrCode>(0x81010003),       // no last name to delete or get

  FileErrors = static_cast<GSErrCode>(0x81010100),
  FileNotFound = static_cast<GSErrCode>(0x81010100),
  NotAFile = static_cast<GSErrCode>(0x81010101),
  AccessDenied = static_cast<GSErrCode>(0x81010102),
  CreationError = static_cast<GSErrCode>(0x81010103),
  NoMoreOSFile = static_cast<GSErrCode>(0x81010104),
  IllegalPosition = static_cast<GSErrCode>(0x81010105),
  InvalidTime = static_cast<GSErrCode>(0x81010106),
  FileNotOpened = static_cast<GSErrCode>(0x81010107),
  ReadError = static_cast<GSErrCode>(0x81010108),
  WriteError = static_cast<GSErrCode>(0x81010109),
  EndOfFile = static_cast<GSErrCode>(0x8101010A),

  FolderErrors = static_cast<GSErrCode>(0x81010200),
  FolderNotFound = static_cast<GSErrCode>(0x81010200),
  NotAFolder = static_cast<GSErrCode>(0x81010201),
  FolderAccessDenied = static_cast<GSErrCode>(0x81010202),
  FolderCreationError = static_cast<GSErrCode>(0x81010203),
  EntryNotFound = static_cast<GSErrCode>(0x81010204),
  EntryDeletionError = static_cast<GSErrCode>(0x81010205),

  FileSystemErrors = static_cast<GSErrCode>(0x81010300),
  UnknownSpecialLocation = static_cast<GSErrCode>(0x81010301),
  SourceNotFound = static_cast<GSErrCode>(0x81010302),
  TargetExists = static_cast<GSErrCode>(0x81010303),
  MoveError = static_cast<GSErrCode>(0x81010304),
  FileSystemCreationError = static_cast<GSErrCode>(0x81010305),

  TreeEnumeratorErrors = static_cast<GSErrCode>(0x81010400)
};

// Starts and stops the file layer; the host can make either fail.
GSErrCode Init(bool useLogFile, const GS::UniString& logName, Int32 logLevel);
GSErrCode End();

}  // namespace IO
