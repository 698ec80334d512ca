#pragma once
#include "GSRoot/UniString.hpp"
#include "InputOutput/Location.hpp"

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
};

// The import-map menu command; its work is filled in with the command's own unit.
class mainmenu_importmap {
public:
  void do_it();
};
