// Lists the direct entries of one folder, its files only or its sub-folders
// only, as names in ascending order without duplicates.
#pragma once
#include "GSRoot/GSRoot.hpp"
#include "InputOutput/TreeEnumerator.hpp"

// One name of a listing. The name is a NUL-terminated UTF-8 string (never the
// host's default character code, which may not hold it), allocated with GS_malloc. A caller may take it over
// by copying the pointer and setting `name` to null; it then frees it itself
// with GS_free.
struct folder_scan_item {
  char* name;
  folder_scan_item* previous;
  folder_scan_item* next;
};

class folder_scan {
public:
  folder_scan();
  ~folder_scan();
  folder_scan(const folder_scan&) = delete;
  folder_scan& operator=(const folder_scan&) = delete;

  // Frees every item and every name still held, and clears both flags.
  void folder_scan_cleanup();
  // The folder's own files; `path` is a location's display text.
  void list_files(GS::UniString path);
  // The sub-folders directly in the folder.
  void list_folders(GS::UniString path);
  // Walks the folder once, reporting to FileFound and FolderFound.
  void list_target(GS::UniString path);

  void FileFound(GS::UniString name);
  void FolderFound(GS::UniString name);
  // Links the name into the list at its place; an equal name is dropped.
  void ItemFound(GS::UniString name);

  bool files_wanted;
  bool folders_wanted;
  folder_scan_item* head;  // the smallest name; null when the list is empty
};

// The host's folder enumerator, reporting each direct entry to its lister.
class folder_scan_helper : public IO::TreeEnumerator {
public:
  folder_scan_helper(const IO::Folder& folder, folder_scan* scan);
  GSErrCode FileFound(const IO::Name& name) override;
  GSErrCode FolderFound(const IO::Name& name) override;

  folder_scan* scan;  // not owned
};
