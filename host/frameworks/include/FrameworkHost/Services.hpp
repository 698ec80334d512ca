// What the host sets up in the frameworks at start-up, and the faults that
// tests and the simulated host can inject. The add-on never includes this header.
#pragma once
#include <string>
#include "GSRoot/GSRoot.hpp"
#include "InputOutput/Location.hpp"

namespace FrameworkHost {

// The meaning of CC_Default (UTF-8 unless set otherwise).
void SetDefaultCharCode(GSCharCode code);
GSCharCode GetDefaultCharCode();

// Special locations of IO::FileSystem (CommonDocuments = 9, and so on).
void SetSpecialLocation(Int32 which, const IO::Location& location);
void ClearSpecialLocation(Int32 which);
void ClearSpecialLocations();

// --- Fault injection; Reset() clears every fault. -------------------------
void ResetFaults();

// IO::Init / IO::End answer this code while it is not 0.
void SetIOInitFailure(GSErrCode code);
void SetIOEndFailure(GSErrCode code);

// Memory: the n-th allocation from now (1 = the next one) of BMAllocateHandle,
// BMReallocHandle, BMHandleToHandle and BMAllocatePtr fails; with `persistent`,
// every later one fails too. 0 switches it off.
void FailAllocation(Int32 nth, bool persistent = false);
// Live handles and pointers made with BM (for leak checks in tests).
Int64 LiveHandleCount();

// Files, matched by their full path text.
// How ReadBin answers at the end of a file (default: 0 bytes, no error).
//   ZeroBytesNoError    a read that reaches the end delivers what is left, and a
//                       read at the end 0 bytes, all without an error;
//   ZeroBytesWithError  the same, but the read of 0 bytes answers IO::EndOfFile;
//   ShortReadWithError  every read that delivers fewer bytes than asked because
//                       the file ends (0 included) answers IO::EndOfFile.
enum class EndOfFileRead { ZeroBytesNoError, ZeroBytesWithError, ShortReadWithError };
void SetEndOfFileRead(EndOfFileRead mode);
// The file delivers only its first `bytes` bytes, then answers as at its end.
void LimitFileRead(const std::string& path, UInt64 bytes);
// GetDataLength answers this length instead of the real one.
void OverrideFileLength(const std::string& path, UInt64 length);
// WriteBin to files whose path ends with `pathSuffix` writes at most `bytes`
// bytes per call and answers `code` (0: a short count without an error).
void LimitFileWrite(const std::string& pathSuffix, UInt64 bytes, GSErrCode code);
// Open of this path fails with `code`.
void FailFileOpen(const std::string& path, GSErrCode code);
// Location operations that would append, delete or get this local name fail with `code`.
void FailLocalName(const std::string& name, GSErrCode code);
// IO::Folder::Delete of an entry of this name fails with `code`.
void FailFolderDelete(const std::string& name, GSErrCode code);
// IO::Folder::Enumerate and TreeEnumerator::Do on this folder path fail with `code`.
void FailEnumerate(const std::string& path, GSErrCode code);

// IO::File::Close of files whose path ends with `pathSuffix` closes the file
// and answers `code`.
void FailFileClose(const std::string& pathSuffix, GSErrCode code);
// IO::FileSystem::Move from or to this path fails with `code` and moves nothing
// (0 switches it off).
void FailMove(const std::string& path, GSErrCode code);

// Strict mode of IO::FileSystem::Move: an existing target (file, link or
// folder) is refused with IO::TargetExists instead of replaced. A host
// promises no replacing move; the mode outlives ResetFaults.
void SetStrictMove(bool strict);
bool IsStrictMove();

// Counts of system calls made by IO::File (so tests can see that reads are buffered).
UInt64 FileReadSystemCalls();

}  // namespace FrameworkHost
