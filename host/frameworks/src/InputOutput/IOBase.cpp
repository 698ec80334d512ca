// Start and stop of the file layer.
#include "InputOutput/IOBase.hpp"
#include "Internal/HostState.hpp"

namespace IO {

GSErrCode Init(bool /*useLogFile*/, const GS::UniString& /*logName*/, Int32 /*logLevel*/) {
  fwinternal::HostState& s = fwinternal::State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.ioInitFailure;
}

GSErrCode End() {
  fwinternal::HostState& s = fwinternal::State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.ioEndFailure;
}

}  // namespace IO
