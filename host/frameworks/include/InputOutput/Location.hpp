// IO::Location: a file or folder of the file system, held as an absolute path.
#pragma once
#include "InputOutput/IOBase.hpp"
#include "InputOutput/Name.hpp"

namespace IO {

class Location {
public:
  Location();                                        // empty
  explicit Location(const GS::UniString& pathText);  // a display text (absolute path)
  explicit Location(const char* pathText, GSCharCode charCode = CC_Default);
  Location(const Location&);
  Location& operator=(const Location&);
  ~Location();

  GSErrCode Set(const GS::UniString& pathText);
  void Clear();                                      // back to empty
  bool IsEmpty() const;
  // A location that names a path of the file system of this machine.
  bool IsLegalInNativeFileSystem() const;

  // Adds exactly one local name; a name that is not legal fails with a
  // LocationErrors code and leaves the location as it was.
  GSErrCode AppendToLocal(const Name& name);
  GSErrCode DeleteLastLocalName();
  GSErrCode GetLastLocalName(Name* name) const;
  GSErrCode SetLastLocalName(const Name& name);

  // The path text, as the system library opens it.
  GSErrCode ToDisplayText(GS::UniString* text) const;
  GS::UniString ToDisplayText() const;
  std::string ToPath() const;                        // the same, as UTF-8 bytes

  bool operator==(const Location& other) const;
  bool operator!=(const Location& other) const { return !(*this == other); }

private:
  std::string path_;                                 // UTF-8, no trailing "/" except for the root
  bool empty_ = true;
};

}  // namespace IO
