#include "import_folder_scan.h"

#include <new>

#include "GSErrorCodes.h"
#include "GSRoot/BM.hpp"
#include "InputOutput/Location.hpp"
#include "NumText.h"
#include "ProjectFileCheck.h"
#include "folder_scan.h"
#include "terrain_import_ini.h"

const char* const const_terrain_import_filenames[import_row_categories] = {
    "Terreng.3ds", "Bygning.3ds", "Veg.3ds", "Gjerder.3ds", "Objekter.3ds", "Vann.3ds", "Vegetasjon.3ds"};
const char* const const_import_model_foldername = "3D-modell";
const char* const const_import_3ds_foldername = "3ds";
const char* const const_import_basemap_foldername = "Basiskart";
const char* const const_import_basemap_filename = "Alle data.dxf";

namespace {

// Adds the names one local name at a time; the first failure's code, 0 when all were added.
GSErrCode AppendNames(IO::Location* location, std::initializer_list<GS::UniString> names)
{
  for (const GS::UniString& name : names) {
    const GSErrCode err = location->AppendToLocal(IO::Name(name));
    if (err != NoError)
      return err;
  }
  return NoError;
}

// The folder of one part of the project: the project folder in the import
// folder, then "3D-modell" and the part's own folder.
GSErrCode PartFolder(const GS::UniString& importFolder, const char* project, const char* partFolder,
                     IO::Location* folder)
{
  *folder = IO::Location(importFolder);
  if (folder->IsEmpty())
    return IO::IllegalLocation;
  return AppendNames(folder, {GS::UniString(project, CC_UTF8), GS::UniString(const_import_model_foldername, CC_UTF8),
                              GS::UniString(partFolder, CC_UTF8)});
}

// The lister's names of the files in one part folder of the project; the
// folder's location stays in `folder`.
void ListPartFiles(folder_scan* lister, const GS::UniString& importFolder, const char* project, const char* partFolder,
                   IO::Location* folder)
{
  if (PartFolder(importFolder, project, partFolder, folder) != NoError) {
    lister->folder_scan_cleanup();  // a path that cannot be made finds nothing
    return;
  }
  lister->list_files(folder->ToDisplayText());
}

bool Listed(const folder_scan& lister, const GS::UniString& name)
{
  for (const folder_scan_item* file = lister.head; file != nullptr; file = file->next)
    if (GS::UniString(file->name, CC_UTF8) == name)
      return true;
  return false;
}

// A part file is found when the lister listed its exact name and it is a
// regular file reached without a link from the import folder (project,
// "3D-modell", part folder, file). One that is there in another form (a link,
// which the lister leaves out, a folder, a pipe) is reported and taken as
// missing. A file whose location cannot be made stays found: making its record
// fails with the host's code in the message.
bool PartFileFound(const folder_scan& lister, const IO::Location& folder, const char* fileName)
{
  const GS::UniString name(fileName, CC_UTF8);
  const bool listed = Listed(lister, name);
  IO::Location file = folder;
  if (file.AppendToLocal(IO::Name(name)) != NoError)
    return listed;
  const ProjectFileCheck check = CheckProjectFile(file, 4);
  if (check.kind == ProjectFileKind::Plain)
    return listed;
  ReportUnusableProjectFile(file, check);
  return false;
}

bool SettingsInclude(const terrain_import_ini& settings, int row)
{
  return row == import_row_basemap ? settings.include_customs_2d : settings.ini_import[row];
}

void FreeRow(import_project_entry* row)
{
  if (row->name != nullptr)
    GS_free(row->name);
  GS_free(row);
}

}  // namespace

import_folder_scan::import_folder_scan()
    : settings(nullptr), head(nullptr), cursor(nullptr), message{}, user_selection(nullptr), count(0)
{
}

import_folder_scan::~import_folder_scan()
{
  import_folder_scan_cleanup();
}

void import_folder_scan::import_folder_scan_cleanup()
{
  import_project_entry* row = head;
  while (row != nullptr) {
    import_project_entry* next = row->next;
    FreeRow(row);
    row = next;
  }
  head = nullptr;
  cursor = nullptr;
  FreeRecords();
}

void import_folder_scan::FreeRecords()
{
  if (user_selection != nullptr) {
    for (UInt32 i = 0; i < count; ++i)
      delete user_selection[i];
    delete[] user_selection;
  }
  user_selection = nullptr;
  count = 0;
}

void import_folder_scan::load()
{
  folder_scan lister;
  import_folder_scan_cleanup();
  if (settings == nullptr)
    return;
  const GS::UniString importFolder = settings->user_import_folder;

  lister.list_folders(importFolder);
  import_project_entry* last = nullptr;
  for (folder_scan_item* item = lister.head; item != nullptr; item = item->next) {
    import_project_entry* row = static_cast<import_project_entry*>(GS_malloc(sizeof(import_project_entry)));
    if (row == nullptr)
      break;
    *row = import_project_entry{};
    row->name = item->name;  // taken over from the lister
    item->name = nullptr;
    row->previous = last;
    if (last == nullptr)
      head = row;
    else
      last->next = row;
    last = row;
  }

  for (import_project_entry* row = head; row != nullptr; row = row->next) {
    IO::Location folder;
    ListPartFiles(&lister, importFolder, row->name, const_import_3ds_foldername, &folder);
    for (int k = 0; k < import_row_categories; ++k) {
      if (PartFileFound(lister, folder, const_terrain_import_filenames[k])) {
        row->found[k] = true;
        row->import[k] = SettingsInclude(*settings, k);
      }
    }
    ListPartFiles(&lister, importFolder, row->name, const_import_basemap_foldername, &folder);
    if (PartFileFound(lister, folder, const_import_basemap_filename)) {
      row->found[import_row_basemap] = true;
      row->import[import_row_basemap] = SettingsInclude(*settings, import_row_basemap);
    }
  }
  cursor = nullptr;
}

bool import_folder_scan::SetMessage(GSErrCode err)
{
  StrFormatInto(message, sizeof message, "import_folder_scan::filter_user_selection() AppendToLocal *%d:%s:%s*",
                static_cast<int>(err), GetGSErrName(err), GetGSErrDetail(err));
  return false;
}

bool import_folder_scan::filter_user_selection()
{
  message[0] = '\0';
  FreeRecords();

  cursor = nullptr;
  for (import_project_entry* row = head; row != nullptr && cursor == nullptr; row = row->next)
    if (row->chosen)
      cursor = row;
  if (cursor == nullptr)
    return true;

  UInt32 ticked = 0;
  for (int k = 0; k < import_row_count; ++k)
    if (cursor->found[k] && cursor->import[k])
      ++ticked;
  if (ticked == 0)
    return true;

  user_selection = new (std::nothrow) import_object*[ticked]();
  if (user_selection == nullptr) {
    StrFormatInto(message, sizeof message, "%s", "import_folder_scan::filter_user_selection() not enough memory");
    return false;
  }
  count = ticked;
  for (UInt32 i = 0; i < count; ++i) {
    user_selection[i] = new (std::nothrow) import_object;
    if (user_selection[i] == nullptr) {
      FreeRecords();
      StrFormatInto(message, sizeof message, "%s", "import_folder_scan::filter_user_selection() not enough memory");
      return false;
    }
  }

  const GS::UniString importFolder = settings != nullptr ? settings->user_import_folder : GS::UniString();
  UInt32 r = 0;
  for (int k = 0; k < import_row_categories; ++k) {
    if (!cursor->found[k] || !cursor->import[k])
      continue;
    import_object* record = user_selection[r++];
    record->category = static_cast<UInt32>(k);
    IO::Location file;
    GSErrCode err = PartFolder(importFolder, cursor->name, const_import_3ds_foldername, &file);
    if (err == NoError)
      err = file.AppendToLocal(IO::Name(GS::UniString(const_terrain_import_filenames[k], CC_UTF8)));
    if (err != NoError)
      return SetMessage(err);
    record->file = file;
  }
  if (cursor->found[import_row_basemap] && cursor->import[import_row_basemap]) {
    import_object* record = user_selection[r];
    record->category = import_category_basemap;
    IO::Location file;
    GSErrCode err = PartFolder(importFolder, cursor->name, const_import_basemap_foldername, &file);
    if (err == NoError)
      err = file.AppendToLocal(IO::Name(GS::UniString(const_import_basemap_filename, CC_UTF8)));
    if (err != NoError)
      return SetMessage(err);
    record->file = file;
  }
  return true;
}
