// The frameworks' process-wide state: what the host set up and the faults
// that tests inject. Every access goes through State() under its mutex.
#pragma once
#include <map>
#include <mutex>
#include <string>
#include <vector>
#include "FrameworkHost/Services.hpp"

namespace fwinternal {

struct WriteLimit {
  std::string pathSuffix;
  UInt64 bytes = 0;
  GSErrCode code = NoError;
};

struct HostState {
  std::mutex mutex;

  GSCharCode defaultCode = CC_UTF8;
  std::map<Int32, std::string> specialLocations;  // UTF-8 paths

  GSErrCode ioInitFailure = NoError;
  GSErrCode ioEndFailure = NoError;

  Int32 allocationCountdown = 0;   // 0: no allocation fault armed
  bool allocationPersistent = false;
  bool allocationFailing = false;  // a persistent fault has fired

  FrameworkHost::EndOfFileRead endOfFileRead = FrameworkHost::EndOfFileRead::ZeroBytesNoError;
  std::map<std::string, UInt64> readLimits;
  std::map<std::string, UInt64> lengthOverrides;
  std::vector<WriteLimit> writeLimits;
  std::map<std::string, GSErrCode> openFailures;
  std::map<std::string, GSErrCode> localNameFailures;
  std::map<std::string, GSErrCode> folderDeleteFailures;
  std::map<std::string, GSErrCode> enumerateFailures;
  std::vector<std::pair<std::string, GSErrCode>> closeFailures;  // path suffix, code
  std::map<std::string, GSErrCode> moveFailures;
  bool strictMove = false;

  UInt64 fileReadSystemCalls = 0;
};

HostState& State();

// Small lookups used by the file layer; each takes the lock itself.
GSCharCode DefaultCharCode();
GSErrCode LocalNameFailure(const std::string& name);
GSErrCode EnumerateFailure(const std::string& path);
GSErrCode CloseFailure(const std::string& path);
GSErrCode MoveFailure(const std::string& source, const std::string& target);
bool StrictMove();
// True when the allocation about to be made is to fail.
bool NextAllocationFails();

}  // namespace fwinternal
