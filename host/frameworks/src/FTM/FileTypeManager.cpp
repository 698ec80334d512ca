// FTM: one registry of file types shared by every manager. The host's own
// manager holds PNG, JPEG and GIF; a manager's types go when it is destroyed.
#include "FTM/FileTypeManager.hpp"
#include <mutex>
#include <vector>
#include "Internal/FileTypes.hpp"

namespace FTM {

namespace {

// Keeps file types in one process-wide list, each with its identifier, group and the manager that
// added it. The host's own three types are registered when the list is first used, so they come
// first in every search. Managers add under their own address and their destructor removes those
// entries, while searches and queries see the types of all managers. Every access from outside the
// registry takes its mutex, and results are copied out before it is released.
struct Registered {
  TypeID id;
  FileType type;
  GroupID group;
  const FileTypeManager* owner;  // null: the host's own types
};

struct Registry {
  std::mutex mutex;
  std::vector<Registered> types;
  TypeID next = 1;  // identifiers are never reused
  TypeID png = UnknownType, jpeg = UnknownType, gif = UnknownType;

  // Runs once, inside the first call of Reg(), so the three types get identifiers 1, 2 and 3.
  Registry() {
    png = Add(FileType("PNG image", "png", 0, 0, 0, nullptr, "image/png"), RootGroup, nullptr);
    jpeg = Add(FileType("JPEG image", "jpg;jpeg", 0, 0, 0, nullptr, "image/jpeg"), RootGroup, nullptr);
    gif = Add(FileType("GIF image", "gif", 0, 0, 0, nullptr, "image/gif"), RootGroup, nullptr);
  }
  // Takes no lock itself; the caller must hold the mutex, except in the constructor, where nobody
  // else can reach the registry yet.
  TypeID Add(const FileType& type, GroupID group, const FileTypeManager* owner) {
    types.push_back({next, type, group, owner});
    return next++;
  }
};

Registry& Reg() {
  static Registry* registry = new Registry;  // never destroyed
  return *registry;
}

// Changes ASCII letters only, so the result does not depend on the locale.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// "jpg;jpeg", "*.jpg, .jpeg" -> {"jpg", "jpeg"}, lower case.
std::vector<std::string> Extensions(const std::string& text) {
  std::vector<std::string> out;
  std::string current;
  auto flush = [&]() {
    // Skips leading '*' and '.' only; a part made of nothing else, such as "*.", is dropped.
    std::size_t start = 0;
    while (start < current.size() && (current[start] == '*' || current[start] == '.')) ++start;
    if (start < current.size()) out.push_back(current.substr(start));
    current.clear();
  };
  for (char c : text) {
    if (c == ';' || c == ',' || c == ' ' || c == '\t') flush();
    else current.push_back(Lower(c));
  }
  flush();
  return out;
}

bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// If the wanted type names any extension, extensions alone decide, and one in common is enough:
// "JPEG" matches "jpg;jpeg". The MIME type is compared only when no extension is given, and two
// empty ones do not match.
bool Matches(const FileType& wanted, const FileType& known) {
  std::vector<std::string> want = Extensions(wanted.GetExtensions());
  if (!want.empty()) {
    std::vector<std::string> have = Extensions(known.GetExtensions());
    for (const std::string& w : want)
      for (const std::string& h : have)
        if (w == h) return true;
    return false;
  }
  return !wanted.GetMimeType().empty() && SameText(wanted.GetMimeType(), known.GetMimeType());
}

}  // namespace

// Null texts become empty ones, because a std::string must not be built from a null pointer. The
// unnamed parameters are accepted but not kept.
FileType::FileType(const char* description, const char* extensions, UInt32 /*macType*/, UInt32 /*macCreator*/,
                   Int32 /*iconId*/, DetectFunction /*detect*/, const char* mimeType, bool visible)
    : description_(description != nullptr ? description : ""),
      extensions_(extensions != nullptr ? extensions : ""),
      mimeType_(mimeType != nullptr ? mimeType : ""),
      visible_(visible) {}

FileTypeManager::FileTypeManager(const char* name) : name_(name != nullptr ? name : "") {}

// Identifiers of the removed types are unknown from now on; the others keep theirs, since the
// counter is not touched.
FileTypeManager::~FileTypeManager() {
  Registry& r = Reg();
  std::lock_guard<std::mutex> lock(r.mutex);
  std::vector<Registered> kept;
  for (Registered& t : r.types)
    if (t.owner != this) kept.push_back(std::move(t));
  r.types = std::move(kept);
}

TypeID FileTypeManager::AddType(const FileType& type, GroupID group) {
  Registry& r = Reg();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.Add(type, group, this);
}

// The first match in order of registration wins, so a host type is found before a manager's type
// with the same extension.
TypeID FileTypeManager::SearchForType(const FileType& type, GroupID group) {
  Registry& r = Reg();
  std::lock_guard<std::mutex> lock(r.mutex);
  for (const Registered& t : r.types) {
    // The root group holds every group.
    if (group != RootGroup && t.group != group) continue;
    if (Matches(type, t.type)) return t.id;
  }
  return UnknownType;
}

// A null type just asks whether the identifier exists. When it does not, *type is left unchanged.
bool FileTypeManager::GetType(TypeID id, FileType* type) {
  Registry& r = Reg();
  std::lock_guard<std::mutex> lock(r.mutex);
  for (const Registered& t : r.types) {
    if (t.id != id) continue;
    if (type != nullptr) *type = t.type;
    return true;
  }
  return false;
}

std::string FileTypeManager::GetMimeType(TypeID id) {
  Registry& r = Reg();
  std::lock_guard<std::mutex> lock(r.mutex);
  for (const Registered& t : r.types)
    if (t.id == id) return t.type.GetMimeType();
  return std::string();
}

}  // namespace FTM

namespace fwinternal {

// The identifiers are stored at registration, so no search by extension is needed.
FTM::TypeID BuiltInTypeId(BuiltInType type) {
  FTM::Registry& r = FTM::Reg();
  std::lock_guard<std::mutex> lock(r.mutex);
  switch (type) {
    case BuiltInType::Png: return r.png;
    case BuiltInType::Jpeg: return r.jpeg;
    case BuiltInType::Gif: return r.gif;
  }
  return FTM::UnknownType;
}

}  // namespace fwinternal
