// The deliveries unpacked in the user's import folder: one row per project
// folder, telling which of the eight importable parts it holds and which are
// to be imported, and the import records of the chosen project.
#pragma once
#include "GSRoot/GSRoot.hpp"
#include "import_object.h"

class terrain_import_ini;

// Row indexes 0..6 are the 3DS categories; the base map is row 7.
constexpr int import_row_categories = 7;
constexpr int import_row_basemap = 7;
constexpr int import_row_count = 8;

// The seven 3DS file names, by category.
extern const char* const const_terrain_import_filenames[import_row_categories];
// Where a delivery keeps its files, inside the project folder.
extern const char* const const_import_model_foldername;    // "3D-modell"
extern const char* const const_import_3ds_foldername;      // "3ds"
extern const char* const const_import_basemap_foldername;  // "Basiskart"
extern const char* const const_import_basemap_filename;    // "Alle data.dxf"

// One project. Rows and their names are allocated with GS_malloc.
struct import_project_entry {
  char* name;                     // the project folder's name, UTF-8
  bool found[import_row_count];   // the file is present
  bool import[import_row_count];  // the file is to be imported; never set where found is not
  bool delete_mark;
  bool chosen;
  import_project_entry* previous;
  import_project_entry* next;
};

class import_folder_scan {
public:
  import_folder_scan();
  ~import_folder_scan();
  import_folder_scan(const import_folder_scan&) = delete;
  import_folder_scan& operator=(const import_folder_scan&) = delete;

  // Frees the rows and the records; the message stays.
  void import_folder_scan_cleanup();
  // Rebuilds the rows from the import folder, ticks from the settings' include flags.
  void load();
  // Builds the records of the first chosen row: one per file found and ticked,
  // in category order, the base map last. False, with the message set, when a
  // record's path cannot be made.
  bool filter_user_selection();

  terrain_import_ini* settings;   // the loaded settings; not owned
  import_project_entry* head;
  import_project_entry* cursor;   // the chosen row after filter_user_selection
  char message[8192];
  import_object** user_selection; // owned with the records; null when there are none
  UInt32 count;

private:
  void FreeRecords();
  bool SetMessage(GSErrCode err);
};
