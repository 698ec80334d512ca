// IO::Location: an absolute POSIX path held as UTF-8.
#include "InputOutput/Location.hpp"
#include "Internal/HostState.hpp"
#include "Internal/PosixFs.hpp"

namespace IO {

namespace {
// Keeps a path in path_ together with the flag empty_, and edits it one local name at a time. Set
// admits only text that NormalisePath accepts, so the editing methods can rely on a leading slash
// and on no trailing slash except for the root itself. They check the name and ask
// LocalNameFailure for a configured error before changing path_, so a refused edit leaves the
// location as it was.
std::string NameBytes(const Name& name) { return name.ToString().ToUtf8(); }
}  // namespace

Location::Location() = default;

Location::Location(const GS::UniString& pathText) { Set(pathText); }

Location::Location(const char* pathText, GSCharCode charCode) {
  if (pathText != nullptr) Set(GS::UniString(pathText, charCode));
}

Location::Location(const Location&) = default;
Location& Location::operator=(const Location&) = default;
Location::~Location() = default;

GSErrCode Location::Set(const GS::UniString& pathText) {
  // Cleared first, so a rejected text leaves an empty location, not the old path. Empty text is a
  // valid way to clear it and returns NoError.
  Clear();
  if (pathText.IsEmpty()) return NoError;
  std::string normalised;
  // Only absolute paths: a relative text would depend on the working folder.
  if (pathText.Contains(static_cast<GS::uchar_t>(0)) || !fwinternal::NormalisePath(pathText.ToUtf8(), &normalised))
    return IllegalLocation;
  path_ = normalised;
  empty_ = false;
  return NoError;
}

void Location::Clear() {
  path_.clear();
  empty_ = true;
}

bool Location::IsEmpty() const { return empty_; }

bool Location::IsLegalInNativeFileSystem() const { return !empty_; }

GSErrCode Location::AppendToLocal(const Name& name) {
  std::string bytes = NameBytes(name);
  if (empty_) return IllegalLocation;
  if (!name.IsLegal() || !fwinternal::IsLegalLocalName(bytes)) return IllegalLocalName;
  if (GSErrCode injected = fwinternal::LocalNameFailure(bytes)) return injected;
  // The root already ends in a slash: "/" plus "a" becomes "/a", while "/x" plus "a" becomes
  // "/x/a".
  if (path_ != "/") path_ += '/';
  path_ += bytes;
  return NoError;
}

GSErrCode Location::DeleteLastLocalName() {
  // The root has no last name, so shortening stops there: "/a" becomes "/", and a further call
  // returns NoLocalName.
  if (empty_ || path_ == "/") return NoLocalName;
  if (GSErrCode injected = fwinternal::LocalNameFailure(fwinternal::LastName(path_))) return injected;
  path_ = fwinternal::ParentPath(path_);
  return NoError;
}

GSErrCode Location::GetLastLocalName(Name* name) const {
  if (name == nullptr) return IllegalLocation;
  if (empty_ || path_ == "/") return NoLocalName;
  std::string last = fwinternal::LastName(path_);
  if (GSErrCode injected = fwinternal::LocalNameFailure(last)) return injected;
  *name = Name(GS::UniString::FromUtf8(last));
  return NoError;
}

GSErrCode Location::SetLastLocalName(const Name& name) {
  if (empty_ || path_ == "/") return NoLocalName;
  std::string bytes = NameBytes(name);
  if (!name.IsLegal() || !fwinternal::IsLegalLocalName(bytes)) return IllegalLocalName;
  if (GSErrCode injected = fwinternal::LocalNameFailure(bytes)) return injected;
  std::string parent = fwinternal::ParentPath(path_);
  // A root parent is replaced by an empty string, so renaming the end of "/a" to "b" gives "/b"
  // and not "//b".
  path_ = (parent == "/" ? std::string() : parent) + "/" + bytes;
  return NoError;
}

GSErrCode Location::ToDisplayText(GS::UniString* text) const {
  if (text == nullptr) return IllegalLocation;
  *text = ToDisplayText();
  // The text is assigned even for an empty location; only the code tells the two cases apart.
  return empty_ ? IllegalLocation : NoError;
}

GS::UniString Location::ToDisplayText() const { return GS::UniString::FromUtf8(path_); }

std::string Location::ToPath() const { return path_; }

bool Location::operator==(const Location& other) const {
  return empty_ == other.empty_ && path_ == other.path_;
}

}  // namespace IO
