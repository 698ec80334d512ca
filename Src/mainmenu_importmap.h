#pragma once
#include <memory>
#include "DG/DG.h"
#include "GSRoot/UniString.hpp"
#include "InputOutput/Folder.hpp"
#include "InputOutput/Location.hpp"

class import_folder_scan;
class import_object;
class import_scenes;
class terrain_import_ini;
struct import_project_entry;

// The files of the chosen project that are not category files, and its name.
// A value: each step that gets it works on its own copy.
class ImportOptions {
public:
  ImportOptions();
  ImportOptions(const ImportOptions& other);
  ImportOptions& operator=(const ImportOptions& other);
  ~ImportOptions();

  IO::Location outline;            // "Area.json"; empty when the project has none
  IO::Location orthophoto;         // the orthophoto JPEG; empty when none was found
  GS::UniString project_name;      // the chosen project's folder name
  IO::Location local_origin_file;  // "Lokalt nullpunkt.txt"; empty when the project has none
  // The category files' scenes that the extents read, for the insertion of the
  // same import; shared by the copies of one import's options. Null: every
  // step reads the files itself.
  std::shared_ptr<import_scenes> scenes;
};

// The user data of the import command's dialogs.
struct importmap_dg_data {
  import_folder_scan* t_scan;      // the project list
  short* dialog_id;                // the dialog being shown (32501, 32521, ...)
  Int32* choice;                   // the user's answer; the deletion failures' count for 32506
  union {
    short* selected_row;           // project selection: the selected row from 1, 0 for none
    terrain_import_ini* settings;  // import colours: the import's own copy of the settings
  };
};

// The user data of the origin dialog: importmap_dg_data's layout with a named
// record first and two coordinates last.
struct origo_dg_data {
  const import_project_entry* project;  // its name is shown
  short* dialog_id;
  Int32* choice;
  double* coordinates;                  // two values
};

// Choices of the project selection dialog.
enum : Int32 {
  importmap_choice_cancel = 0,
  importmap_choice_import = 1,
  importmap_choice_add_delivery = 2,
  importmap_choice_delete = 3
};

// The import-map menu command: the list of deliveries in the import folder,
// from which the user adds a delivery, deletes projects or imports one.
class mainmenu_importmap {
public:
  void do_it();

  // Handlers in the host dialog manager's form.
  static short project_selection_dg_handler(short message, short dialId, short item, DGUserData userData,
                                            DGMessageData msgData);
  static short import_alert_dg_handler(short message, short dialId, short item, DGUserData userData,
                                       DGMessageData msgData);
  static short delete_alert_dg_handler(short message, short dialId, short item, DGUserData userData,
                                       DGMessageData msgData);
  static short delete_error_dg_handler(short message, short dialId, short item, DGUserData userData,
                                       DGMessageData msgData);
  static short import_colors_dg_handler(short message, short dialId, short item, DGUserData userData,
                                        DGMessageData msgData);
  // An origin dialog that no command opens; user data: an origo_dg_data.
  static short origo_selection_dg_handler(short message, short dialId, short item, DGUserData userData,
                                          DGMessageData msgData);
};

// Asks for a zip archive and unpacks it into a new project folder of the
// import folder, named after the archive without its extension; refused with
// a notice when the import folder already holds an entry of that name, and
// with a report when the archive cannot be read or an entry could land outside
// the project folder. An archive tool that fails is reported with its status.
void import_map_unpack_delivery(const import_folder_scan* t_scan, const GS::UniString& importFolder);

// Asks, then deletes the projects marked in the list from the import folder,
// and tells how many could not be deleted.
void import_map_delete_projects(import_folder_scan* t_scan, IO::Folder* importFolder, importmap_dg_data* data);

// The outline, coordinate and orthophoto files of the project of the first
// record (a file in a part folder of the project's "3D-modell"); each stays
// empty when it is not found.
void FindImportFiles(const import_object& first, ImportOptions* options);

// The style values of this import into every record: per category its six
// values, for the base map its pen and layer.
void CopyImportStyles(const terrain_import_ini& styles, import_object** records, UInt32 count);
