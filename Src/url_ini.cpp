/*
 * Reads the link file into fixed text fields and passes links to the system's opener. A command
 * calls LoadUrlIni, which makes a fresh store, runs its init and returns it only when the file was
 * read; the command then gives one field to OpenWebLink. The constructor empties the fields, and
 * init fills just those whose keys occur in the file.
 */
#include "url_ini.h"

#include <cstring>
#include <new>

#include "NumText.h"
#include "Tolvane.h"

namespace {

constexpr const char* kUrlFileName = "url.txt";

bool IsWordEnd(char c)
{
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The value's first word: leading blanks, tabs and line ends skipped, ended by the next one.
void CopyFirstWord(const char* value, char* field)
{
  while (*value != '\0' && IsWordEnd(*value))
    ++value;
  std::size_t n = 0;
  // Stopping at n + 1 leaves room for the closing zero, so a longer word is cut. "\tguide.pdf
  // beta" gives "guide.pdf", and a blank value gives an empty field.
  while (value[n] != '\0' && !IsWordEnd(value[n]) && n + 1 < URL_INI_LINK_SIZE) {
    field[n] = value[n];
    ++n;
  }
  field[n] = '\0';
}

}  // namespace

url_ini::url_ini()
{
  ini_message[0] = '\0';
  ini_error[0] = '\0';
  open_main[0] = '\0';
  help_userguide_file_name[0] = '\0';
  help_youtube_videos[0] = '\0';
  help_terrain_data_web_url[0] = '\0';
  support_main[0] = '\0';
  for (mini_ini_config_struc& entry : ini_table) {
    entry.key[0] = '\0';
    entry.value[0] = '\0';
  }
}

url_ini::~url_ini() = default;

bool url_ini::init()
{
  ini_error[0] = '\0';
  if (!MiniIniConfigRead(GS::UniString(kUrlFileName, CC_UTF8), false, ini_table, URL_INI_ENTRIES, ini_buffer,
                         MINI_INI_BUFFER_SIZE, ini_message)) {
    StrFormatInto(ini_error, sizeof ini_error, "url_ini::init() / %s", ini_message);
    return false;
  }
  struct Field {
    const char* key;
    char* text;
  };
  // A new link needs a row here as well as its member and the constructor's line that empties it;
  // keys without a row are ignored.
  const Field fields[] = {{"open_main", open_main},
                          {"help_userguide_file_name", help_userguide_file_name},
                          {"help_youtube_videos", help_youtube_videos},
                          {"help_terrain_data_web_url", help_terrain_data_web_url},
                          {"support_main", support_main}};
  for (const mini_ini_config_struc& entry : ini_table) {
    if (entry.key[0] == '\0')
      break;
    for (const Field& field : fields)
      if (std::strcmp(entry.key, field.key) == 0)
        CopyFirstWord(entry.value, field.text);
  }
  return true;
}

void OpenWebLink(const char* link)
{
  if (link[0] == '\0')
    return;
  const GS::UniString opener(IsOSMacintosh() || IsOSLinux() ? "open" : "start", CC_UTF8);
  GS::Array<GS::UniString> arguments;
  arguments.Push(GS::UniString(link, CC_UTF8));
  system_shell(opener, arguments);
}

std::unique_ptr<url_ini> LoadUrlIni(const char* where)
{
  // The nothrow form returns null when memory runs out, so the shortage is reported here with the
  // command's name instead of being thrown.
  std::unique_ptr<url_ini> t_url(new (std::nothrow) url_ini);
  if (t_url == nullptr) {
    ACAPI_WriteReport("Error point: TOLVANE / %s / new url_ini / not enough memory", true, where);
    return nullptr;
  }
  if (!t_url->init()) {
    // The report has to come before the return, since ini_error goes away with the store.
    ACAPI_WriteReport("Error point: TOLVANE / %s / t_url->init() / %s", true, where, t_url->ini_error);
    return nullptr;
  }
  return t_url;
}
