// The import settings: per category whether it is imported and its pen, fill,
// fill pen, background pen, surface and layer; the same for the 2D base map
// (flag, pen, layer); and the folder that holds the user's deliveries.
//
// The shipped defaults lie in "terrainsettings.txt" beside the add-on; the
// user's own file of that name in "Tolvane" of the common documents folder,
// when present, replaces them, and it is the file that save writes.
#pragma once
#include "GSRoot/GSRoot.hpp"
#include "MiniIni.h"

// Categories, in this order everywhere.
constexpr int TERRAIN_IMPORT_CATEGORIES = 7;
constexpr int TERRAIN_IMPORT_INI_ENTRIES = 60;
// The import folder's UTF-8 form at most: its hexadecimal form fills a whole value.
constexpr unsigned int TERRAIN_IMPORT_FOLDER_MAX_BYTES = (MINI_INI_VALUE_SIZE - 1) / 2;

extern const char* const def_terrain_import_foldername_app;  // "Tolvane"
extern const char* const def_terrain_import_filename_ini;    // "terrainsettings.txt"
// The words of the categories in the settings file's keys: "terrain", "houses", ...
extern const char* const terrain_import_category_words[TERRAIN_IMPORT_CATEGORIES];

class terrain_import_ini {
public:
  terrain_import_ini();
  ~terrain_import_ini();
  terrain_import_ini(const terrain_import_ini&) = delete;
  terrain_import_ini& operator=(const terrain_import_ini&) = delete;

  // The built-in defaults for every field.
  void terrain_import_ini_clear();
  // Loads the shipped defaults, then the user's file alone when it exists, and
  // fills in the default import folder. False only when the shipped defaults
  // cannot be read (ini_error says why).
  bool init();
  // Resets to the built-in defaults and loads one settings file: a name beside
  // the add-on, or a whole path when fullPath is true.
  bool init_loader(const GS::UniString& name, bool fullPath);
  // Writes the user's settings file; on false ini_error says why.
  bool save();
  // all: every category's flag and styles and the base map's. Otherwise only
  // the styles of the categories (and of the base map) that this store includes.
  void copy_from(const terrain_import_ini* source, bool all);

  mini_ini_config_struc ini_table[TERRAIN_IMPORT_INI_ENTRIES];
  char ini_buffer[MINI_INI_BUFFER_SIZE];
  char ini_message[MINI_INI_MESSAGE_SIZE];
  int ini_import_value[TERRAIN_IMPORT_CATEGORIES];
  int include_customs_2d_value;
  char folder_utf8[TERRAIN_IMPORT_FOLDER_MAX_BYTES + 2];
  char ini_error[8192];

  bool ini_import[TERRAIN_IMPORT_CATEGORIES];
  short ini_pen[TERRAIN_IMPORT_CATEGORIES];
  short ini_fill[TERRAIN_IMPORT_CATEGORIES];
  short ini_fillpen[TERRAIN_IMPORT_CATEGORIES];
  short ini_bckgrnd[TERRAIN_IMPORT_CATEGORIES];
  short ini_surface[TERRAIN_IMPORT_CATEGORIES];
  short ini_layer[TERRAIN_IMPORT_CATEGORIES];
  bool include_customs_2d;
  short customs_2d_pen;
  short customs_2d_layer;
  GS::UniString user_import_folder;

private:
  void ApplyItems();
  bool FillTable();
  void SetError(const char* text);
};
