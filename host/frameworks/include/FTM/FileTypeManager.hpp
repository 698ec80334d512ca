// FTM: file types by extension and MIME text.
//
// Every manager's types are searched together. The host's own manager holds
// "png" (image/png), "jpg;jpeg" (image/jpeg) and "gif" (image/gif); it does not
// know "zip", which an add-on registers in a manager of its own. Extensions are
// compared without letter case; a type's extensions text may list several,
// separated by ";" or ",". A manager's types are removed when the manager is
// destroyed; type identifiers are never reused.
#pragma once
#include <string>
#include "GSRoot/GSTypes.hpp"

namespace FTM {

using TypeID = UInt32;
using GroupID = UInt32;
constexpr TypeID UnknownType = 0;
constexpr GroupID RootGroup = 1;

using DetectFunction = bool (*)(const char* bytes, UInt32 length);

class FileType {
public:
  FileType(const char* description, const char* extensions, UInt32 macType, UInt32 macCreator,
           Int32 iconId, DetectFunction detect = nullptr, const char* mimeType = nullptr, bool visible = true);
  const std::string& GetDescription() const { return description_; }
  const std::string& GetExtensions() const { return extensions_; }
  const std::string& GetMimeType() const { return mimeType_; }
  bool IsVisible() const { return visible_; }

private:
  std::string description_;
  std::string extensions_;
  std::string mimeType_;
  bool visible_ = true;
};

class FileTypeManager {
public:
  explicit FileTypeManager(const char* name);
  ~FileTypeManager();
  // Registers a type in a group of this manager and returns its identifier.
  TypeID AddType(const FileType& type, GroupID group = RootGroup);
  // Looks a type up by its extension among every manager's types (the host's own
  // included); UnknownType when no manager knows it.
  static TypeID SearchForType(const FileType& type, GroupID group = RootGroup);
  // The registered type of an identifier; false when unknown.
  static bool GetType(TypeID id, FileType* type);
  // The MIME text of a type, empty when unknown.
  static std::string GetMimeType(TypeID id);
  const std::string& GetName() const { return name_; }

private:
  std::string name_;
};

}  // namespace FTM
