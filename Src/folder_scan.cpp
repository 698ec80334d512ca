#include "folder_scan.h"

#include "GSRoot/BM.hpp"
#include "InputOutput/Folder.hpp"
#include "InputOutput/Location.hpp"

namespace {

// The host string of a stored name; a name taken over reads as empty.
GS::UniString StoredName(const folder_scan_item* item)
{
  return item->name != nullptr ? GS::UniString(item->name, CC_UTF8) : GS::UniString();
}

void FreeItem(folder_scan_item* item)
{
  if (item->name != nullptr)
    GS_free(item->name);
  GS_free(item);
}

}  // namespace

folder_scan::folder_scan() : files_wanted(false), folders_wanted(false), head(nullptr) {}

folder_scan::~folder_scan()
{
  folder_scan_cleanup();
}

void folder_scan::folder_scan_cleanup()
{
  folder_scan_item* item = head;
  while (item != nullptr) {
    folder_scan_item* next = item->next;
    FreeItem(item);
    item = next;
  }
  head = nullptr;
  files_wanted = false;
  folders_wanted = false;
}

void folder_scan::list_files(GS::UniString path)
{
  folder_scan_cleanup();
  files_wanted = true;
  list_target(path);
}

void folder_scan::list_folders(GS::UniString path)
{
  folder_scan_cleanup();
  folders_wanted = true;
  list_target(path);
}

void folder_scan::list_target(GS::UniString path)
{
  IO::Location location(path);
  IO::Folder folder(location, IO::Folder::Fail);
  folder_scan_helper helper(folder, this);
  helper.Do();  // a folder that is missing or cannot be read lists nothing
}

void folder_scan::FileFound(GS::UniString name)
{
  if (files_wanted)
    ItemFound(name);
}

void folder_scan::FolderFound(GS::UniString name)
{
  if (folders_wanted)
    ItemFound(name);
}

void folder_scan::ItemFound(GS::UniString name)
{
  // Kept in UTF-8, never in the host's default code, which may be an 8-bit one
  // that cannot hold the name; four bytes per UTF-16 unit are more than enough.
  const std::size_t size = static_cast<std::size_t>(name.GetLength()) * 4 + 10;
  folder_scan_item* item = static_cast<folder_scan_item*>(GS_malloc(sizeof(folder_scan_item)));
  if (item == nullptr)
    return;
  item->previous = nullptr;
  item->next = nullptr;
  item->name = static_cast<char*>(GS_malloc(size));
  if (item->name == nullptr || !name.ToCStr(item->name, static_cast<USize>(size), CC_UTF8)) {
    FreeItem(item);
    return;
  }

  if (head == nullptr) {
    head = item;
    return;
  }
  const GS::UniString text = StoredName(item);
  if (text < StoredName(head)) {
    item->next = head;
    head->previous = item;
    head = item;
    return;
  }
  for (folder_scan_item* at = head;; at = at->next) {
    const GS::UniString there = StoredName(at);
    if (text == there) {
      FreeItem(item);
      return;
    }
    if (text < there) {
      item->previous = at->previous;
      item->next = at;
      at->previous->next = item;  // not the head: the head was tested above
      at->previous = item;
      return;
    }
    if (at->next == nullptr) {
      at->next = item;
      item->previous = at;
      return;
    }
  }
}

folder_scan_helper::folder_scan_helper(const IO::Folder& folder, folder_scan* scan_)
    : IO::TreeEnumerator(folder), scan(scan_)
{
}

GSErrCode folder_scan_helper::FileFound(const IO::Name& name)
{
  scan->FileFound(name.ToString());
  return NoError;
}

GSErrCode folder_scan_helper::FolderFound(const IO::Name& name)
{
  scan->FolderFound(name.ToString());
  return NoError;
}
