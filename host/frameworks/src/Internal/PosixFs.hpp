// File-system work of the file layer on POSIX calls. Paths are UTF-8 bytes.
#pragma once
#include <string>
#include <vector>
#include "GSRoot/GSTypes.hpp"

namespace fwinternal {

struct DirEntry {
  std::string name;
  bool isLink = false;     // a symbolic link (whatever it points at)
  bool isFolder = false;   // a folder, not through a link
  bool linksToFolder = false;
};

// The direct entries of a folder in name order (byte order), "." and ".." left out.
GSErrCode ListFolder(const std::string& path, std::vector<DirEntry>* entries);

// Removes the entry `name` of the folder `parent`: a folder with its whole
// content, anything else (a symbolic link included) by unlinking it. Links are
// never followed, also not when they are swapped in while the removal runs.
GSErrCode RemoveEntry(const std::string& parent, const std::string& name);

// Copies a file, or a folder with its content (links are copied as links).
GSErrCode CopyTree(const std::string& source, const std::string& target);

// The last path component and the path without it; the path is normalised.
std::string ParentPath(const std::string& path);
std::string LastName(const std::string& path);

// Normalises an absolute path: repeated and trailing "/" and "." components go.
// False for a path that is not absolute or holds a NUL.
bool NormalisePath(const std::string& path, std::string* normalised);

// "", ".", ".." and texts with "/" or NUL cannot stand as one local name.
bool IsLegalLocalName(const std::string& utf8);

}  // namespace fwinternal
