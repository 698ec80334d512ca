// The web links and the user guide's file name, read from "url.txt" beside
// the add-on for each command that opens one.
#pragma once
#include <memory>
#include "MiniIni.h"

constexpr int URL_INI_ENTRIES = 40;
constexpr unsigned int URL_INI_LINK_SIZE = MINI_INI_VALUE_SIZE + 1;

class url_ini {
public:
  url_ini();
  ~url_ini();
  url_ini(const url_ini&) = delete;
  url_ini& operator=(const url_ini&) = delete;

  // Reads "url.txt"; on false ini_error says why. Each field takes the first
  // word of its key's value; a key the file lacks leaves its field empty.
  bool init();

  mini_ini_config_struc ini_table[URL_INI_ENTRIES];
  char ini_buffer[MINI_INI_BUFFER_SIZE];
  char ini_message[MINI_INI_MESSAGE_SIZE];
  char ini_error[8192];
  char open_main[URL_INI_LINK_SIZE];
  char help_userguide_file_name[URL_INI_LINK_SIZE];
  char help_youtube_videos[URL_INI_LINK_SIZE];
  char help_terrain_data_web_url[URL_INI_LINK_SIZE];
  char support_main[URL_INI_LINK_SIZE];
};

// Hands a link (UTF-8) to the system's opener as one whole argument; an empty
// link opens nothing.
void OpenWebLink(const char* link);

// Makes a store and reads "url.txt" for the command `where` ("MenuHelpOpen()").
// Null, after a report with an alert, when it cannot.
std::unique_ptr<url_ini> LoadUrlIni(const char* where);
