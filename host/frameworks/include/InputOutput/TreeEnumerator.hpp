// IO::TreeEnumerator: visits the direct entries of one folder.
#pragma once
#include "InputOutput/Folder.hpp"

namespace IO {

class TreeEnumerator {
public:
  explicit TreeEnumerator(const Folder& folder);
  // Virtual operations in this slot order.
  virtual GSErrCode EntryFound(const Name& name, bool isFolder);
  virtual GSErrCode FileFound(const Name& name);
  virtual GSErrCode FolderFound(const Name& name);
  virtual GSErrCode LinkFound(const Name& name);
  virtual GSErrCode FolderEntered(const Name& name, const Folder& folder);
  virtual GSErrCode FolderExited(const Name& name, const Folder& folder);
  // Visits the direct entries in name order and never descends: a symbolic link
  // goes to LinkFound, every other entry to EntryFound, whose own answer is
  // FolderFound for a folder and FileFound for anything else. Stops at the first
  // non-zero answer and returns it.
  virtual GSErrCode Do();
  virtual ~TreeEnumerator();

protected:
  const Folder& GetFolder() const { return folder_; }

private:
  Folder folder_;
};

}  // namespace IO
