// The host's set-up of the frameworks and the faults that tests inject.
#include "FrameworkHost/Services.hpp"
#include "Internal/HostState.hpp"
#include "Internal/PosixFs.hpp"

namespace fwinternal {

// Holds the host's settings and injected faults in one shared state behind one mutex. The
// FrameworkHost functions write it, mostly from tests, and the fwinternal queries read it when an
// operation is about to take place, with NoError meaning that no fault applies. The mutex is not
// recursive, so a function that holds it must not call another one here that locks. Faults stay in
// force until they are replaced, removed or cleared by ResetFaults.
HostState& State() {
  // Never destroyed: handles, files and modules may outlive static destruction.
  static HostState* state = new HostState;
  return *state;
}

GSCharCode DefaultCharCode() {
  HostState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.defaultCode;
}

// The table must be a member of State(). Callers pass only a reference to it, and the contents are
// read here under the lock.
static GSErrCode Lookup(const std::map<std::string, GSErrCode>& table, const std::string& key) {
  HostState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = table.find(key);
  return it == table.end() ? NoError : it->second;
}

GSErrCode LocalNameFailure(const std::string& name) { return Lookup(State().localNameFailures, name); }
GSErrCode EnumerateFailure(const std::string& path) { return Lookup(State().enumerateFailures, path); }

// Faults are tried in the order they were added, and the first whose suffix ends the path decides.
// An empty suffix fits every path.
GSErrCode CloseFailure(const std::string& path) {
  HostState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  for (const auto& failure : s.closeFailures) {
    const std::string& suffix = failure.first;
    // The size test comes first, since the subtraction would wrap round for a path shorter than
    // the suffix.
    if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
      return failure.second;
  }
  return NoError;
}

// A fault on the source takes precedence over one on the target. Each lookup takes the lock
// separately.
GSErrCode MoveFailure(const std::string& source, const std::string& target) {
  GSErrCode code = Lookup(State().moveFailures, source);
  return code != NoError ? code : Lookup(State().moveFailures, target);
}

bool StrictMove() {
  HostState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.strictMove;
}

// Every call counts as one allocation. After FailAllocation(3, false) two calls return false, the
// third true and later ones false again; with persistent set, all calls from the third on return
// true.
bool NextAllocationFails() {
  HostState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.allocationFailing) return true;
  if (s.allocationCountdown <= 0) return false;
  if (--s.allocationCountdown > 0) return false;
  if (s.allocationPersistent) s.allocationFailing = true;
  return true;
}

}  // namespace fwinternal

namespace FrameworkHost {

using fwinternal::State;

namespace {
// Faults are matched against locations, whose paths are normalised.
std::string Normalised(const std::string& path) {
  // Callers already hold the state's mutex, so NormalisePath must not lock it. A path that cannot
  // be normalised is used as given.
  std::string out;
  return fwinternal::NormalisePath(path, &out) ? out : path;
}
}  // namespace

void SetDefaultCharCode(GSCharCode code) {
  std::lock_guard<std::mutex> lock(State().mutex);
  // CC_Default cannot stand for itself; it means UTF-8 then.
  State().defaultCode = code == CC_Default ? CC_UTF8 : code;
}

GSCharCode GetDefaultCharCode() { return fwinternal::DefaultCharCode(); }

// An empty location removes the entry, just as ClearSpecialLocation does.
void SetSpecialLocation(Int32 which, const IO::Location& location) {
  std::string path = location.ToPath();
  std::lock_guard<std::mutex> lock(State().mutex);
  if (location.IsEmpty())
    State().specialLocations.erase(which);
  else
    State().specialLocations[which] = path;
}

void ClearSpecialLocation(Int32 which) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().specialLocations.erase(which);
}

void ClearSpecialLocations() {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().specialLocations.clear();
}

// Clears faults only: the default code, the special locations and strict moves stay as they were
// set.
void ResetFaults() {
  fwinternal::HostState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.ioInitFailure = NoError;
  s.ioEndFailure = NoError;
  s.allocationCountdown = 0;
  s.allocationPersistent = false;
  s.allocationFailing = false;
  s.endOfFileRead = EndOfFileRead::ZeroBytesNoError;
  s.readLimits.clear();
  s.lengthOverrides.clear();
  s.writeLimits.clear();
  s.openFailures.clear();
  s.localNameFailures.clear();
  s.folderDeleteFailures.clear();
  s.enumerateFailures.clear();
  s.closeFailures.clear();
  s.moveFailures.clear();
}

void SetIOInitFailure(GSErrCode code) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().ioInitFailure = code;
}

void SetIOEndFailure(GSErrCode code) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().ioEndFailure = code;
}

// Starts a new count and ends a persistent failure in progress. An nth of 0 or less switches the
// fault off.
void FailAllocation(Int32 nth, bool persistent) {
  fwinternal::HostState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.allocationCountdown = nth > 0 ? nth : 0;
  s.allocationPersistent = nth > 0 && persistent;
  s.allocationFailing = false;
}

void SetEndOfFileRead(EndOfFileRead mode) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().endOfFileRead = mode;
}

void LimitFileRead(const std::string& path, UInt64 bytes) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().readLimits[Normalised(path)] = bytes;
}

void OverrideFileLength(const std::string& path, UInt64 length) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().lengthOverrides[Normalised(path)] = length;
}

// Adds an entry to a list and matches by suffix, so the text is stored as given and not
// normalised.
void LimitFileWrite(const std::string& pathSuffix, UInt64 bytes, GSErrCode code) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().writeLimits.push_back({pathSuffix, bytes, code});
}

// NoError removes the fault for this path, as in the other functions here that keep their faults
// by path or name.
void FailFileOpen(const std::string& path, GSErrCode code) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (code == NoError) State().openFailures.erase(Normalised(path));
  else State().openFailures[Normalised(path)] = code;
}

// Keyed by the bare name, so it is not normalised as a path would be.
void FailLocalName(const std::string& name, GSErrCode code) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (code == NoError) State().localNameFailures.erase(name);
  else State().localNameFailures[name] = code;
}

void FailFolderDelete(const std::string& name, GSErrCode code) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (code == NoError) State().folderDeleteFailures.erase(name);
  else State().folderDeleteFailures[name] = code;
}

void FailEnumerate(const std::string& path, GSErrCode code) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (code == NoError) State().enumerateFailures.erase(Normalised(path));
  else State().enumerateFailures[Normalised(path)] = code;
}

// Appended behind earlier entries, so an older fault whose suffix also fits still decides.
void FailFileClose(const std::string& pathSuffix, GSErrCode code) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().closeFailures.emplace_back(pathSuffix, code);
}

// One entry serves both directions: MoveFailure looks the path up as source and as target.
void FailMove(const std::string& path, GSErrCode code) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (code == NoError) State().moveFailures.erase(Normalised(path));
  else State().moveFailures[Normalised(path)] = code;
}

void SetStrictMove(bool strict) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().strictMove = strict;
}

bool IsStrictMove() { return fwinternal::StrictMove(); }

UInt64 FileReadSystemCalls() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().fileReadSystemCalls;
}

}  // namespace FrameworkHost
