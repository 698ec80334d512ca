/*
 * Holds the terrain import settings in memory and carries them between their fields, a key table
 * and the settings files. Loading goes from init through init_loader and MiniIniConfigRead to
 * ApplyItems: the file's entries land in ini_table and from there in the fields. Saving goes the
 * other way, through FillTable and then MiniIniConfigWrite. Both directions share ini_table,
 * ini_buffer and ini_message, so each load or save overwrites what the one before left there. An
 * empty key marks the end of the table's used part.
 */
#include "terrain_import_ini.h"

#include <climits>
#include <cstring>

#include "ACAPinc.h"
#include "InputOutput/InputOutput.hpp"
#include "NumText.h"
#include "StrConvert.h"

const char* const def_terrain_import_foldername_app = "Tolvane";
const char* const def_terrain_import_filename_ini = "terrainsettings.txt";
// A word's position is the index k of the per-category arrays, and the word itself is part of the
// keys on disk. Changing a word leaves its entries in existing files unmatched, so that category
// falls back to the defaults.
const char* const terrain_import_category_words[TERRAIN_IMPORT_CATEGORIES] = {
    "terrain", "houses", "roads", "fences", "customobj", "water", "vegetation"};

namespace {

constexpr const char* kFolderKey = "user_import_folder";
constexpr const char* kIncludeBaseMapKey = "include_customs_2d";
constexpr const char* kBaseMapPenKey = "customs_2d_pen";
constexpr const char* kBaseMapLayerKey = "customs_2d_layer";
// The special location of the user's folder that holds the default import folder.
constexpr Int32 kUserFolderLocation = 13;

// The style keys are a prefix and the category's word, in this order in the file.
constexpr int kStyleKinds = 6;
// The index in this list is the kind that StyleValues takes, so the two must keep the same order;
// otherwise a value would be read into another style's array.
constexpr const char* kStylePrefixes[kStyleKinds] = {"pen_", "fill_", "fillpen_", "bckgrnd_", "surface_", "layer_"};

short* StyleValues(terrain_import_ini& store, int kind)
{
  switch (kind) {
    case 0: return store.ini_pen;
    case 1: return store.ini_fill;
    case 2: return store.ini_fillpen;
    case 3: return store.ini_bckgrnd;
    case 4: return store.ini_surface;
    default: return store.ini_layer;
  }
}

// The whole key has to be the prefix plus the word, so "fillpen_roads" does not pass for "fill_"
// and "roads". The rest is compared only after the prefix has matched, which keeps key + n within
// the key.
bool KeyIs(const char* key, const char* prefix, const char* word)
{
  const std::size_t n = std::strlen(prefix);
  return std::strncmp(key, prefix, n) == 0 && std::strcmp(key + n, word) == 0;
}

// A decimal number at the start of the text (leading white space skipped, the
// rest ignored) within [min, max]; otherwise false and the setting keeps its value.
bool ReadNumber(const char* text, long min, long max, long* number)
{
  char* end = nullptr;
  const long value = StrToL(text, &end, 10);
  // An unmoved end means that no number was found. With the limits of a short, "40000" is refused,
  // while "12 abc" gives 12.
  if (end == text || value < min || value > max)
    return false;
  *number = value;
  return true;
}

// Any number but 0 sets the flag: "2" stores 2 and true, and the next FillTable turns the stored
// number into 1.
void ReadFlag(const char* text, int* value, bool* flag)
{
  long number = 0;
  if (!ReadNumber(text, INT_MIN, INT_MAX, &number))
    return;
  *value = static_cast<int>(number);
  *flag = *value != 0;
}

void ReadStyle(const char* text, short* style)
{
  long number = 0;
  // The limits are those of a short, so the cast below cannot change the number.
  if (ReadNumber(text, SHRT_MIN, SHRT_MAX, &number))
    *style = static_cast<short>(number);
}

void SetEntry(mini_ini_config_struc& entry, const char* key, const char* format, int value)
{
  StrFormatInto(entry.key, sizeof entry.key, "%s", key);
  StrFormatInto(entry.value, sizeof entry.value, format, value);
}

bool IsFolder(const IO::Location& location)
{
  return IO::Folder(location).GetStatus() == NoError;
}

}  // namespace

terrain_import_ini::terrain_import_ini()
{
  terrain_import_ini_clear();
}

terrain_import_ini::~terrain_import_ini() = default;

// init_loader calls this before it reads, so a key that the file lacks, or whose number is
// refused, keeps the value set here. It also empties ini_error and ini_message: a message still
// needed after the next load has to be copied first.
void terrain_import_ini::terrain_import_ini_clear()
{
  for (int k = 0; k < TERRAIN_IMPORT_CATEGORIES; ++k) {
    ini_import[k] = false;
    ini_import_value[k] = 0;
    ini_pen[k] = 1;
    ini_fill[k] = 1;
    ini_fillpen[k] = 1;
    ini_bckgrnd[k] = 0;
    ini_surface[k] = 0;
    ini_layer[k] = 1;
  }
  include_customs_2d = false;
  include_customs_2d_value = 0;
  customs_2d_pen = 1;
  customs_2d_layer = 1;
  user_import_folder.Clear();
  ini_error[0] = '\0';
  ini_message[0] = '\0';
  folder_utf8[0] = '\0';
  for (mini_ini_config_struc& entry : ini_table) {
    entry.key[0] = '\0';
    entry.value[0] = '\0';
  }
}

void terrain_import_ini::SetError(const char* text)
{
  StrFormatInto(ini_error, sizeof ini_error, "%s", text);
}

bool terrain_import_ini::init()
{
  IO::Location common;
  const bool haveCommon = IO::fileSystem.GetSpecialLocation(IO::FileSystem::CommonDocuments, &common) == NoError;
  // A folder that cannot be created does not stop the loading; save looks for it again and reports
  // the failure then.
  if (haveCommon && IsFolder(common)) {
    IO::Location app = common;
    if (app.AppendToLocal(IO::Name(def_terrain_import_foldername_app)) == NoError && !IsFolder(app))
      IO::fileSystem.CreateFolder(app);
  }

  if (!init_loader(GS::UniString(def_terrain_import_filename_ini, CC_UTF8), false))
    return false;

  // The user's file replaces the shipped values as a whole: what it lacks
  // takes the built-in default. A file that cannot be read (empty, too large,
  // unreadable) is reported and the shipped values stay: the built-in ones,
  // every category off, would otherwise be saved by the next OK.
  IO::Location userFile = common;
  if (haveCommon && userFile.AppendToLocal(IO::Name(def_terrain_import_foldername_app)) == NoError &&
      userFile.AppendToLocal(IO::Name(def_terrain_import_filename_ini)) == NoError &&
      IO::fileSystem.Exists(userFile) && !init_loader(userFile.ToDisplayText(), true)) {
    // The reload below empties ini_message, so the reason is copied before it.
    char reason[sizeof ini_error];
    StrFormatInto(reason, sizeof reason, "%s", ini_message);
    ACAPI_WriteReport("Error point: TOLVANE / terrain_import_ini::init() / the settings file \"%s\" cannot be read, "
                      "the shipped settings are used / %s",
                      true, userFile.ToDisplayText().ToUtf8().c_str(), reason);
    // The failed attempt has already reset every field to the built-in defaults, so the shipped
    // file must be read a second time.
    if (!init_loader(GS::UniString(def_terrain_import_filename_ini, CC_UTF8), false))
      return false;
    // This comes after the reload because the reload empties ini_error. init still returns true
    // here, so the text in ini_error is the caller's only sign that the user's file was passed
    // over.
    StrFormatInto(ini_error, sizeof ini_error, "terrain_import_ini::init_loader() / %s", reason);
  }

  IO::Location userFolder;
  if (IO::fileSystem.GetSpecialLocation(kUserFolderLocation, &userFolder) == NoError) {
    IO::Location importFolder = userFolder;
    if (importFolder.AppendToLocal(IO::Name(def_terrain_import_foldername_app)) == NoError) {
      if (user_import_folder.IsEmpty())
        user_import_folder = importFolder.ToDisplayText();
      // Only the default import folder is created. When the settings name another folder, the
      // texts differ and nothing is made, even if that folder is missing.
      if (IsFolder(userFolder) && !IsFolder(importFolder) && importFolder.ToDisplayText() == user_import_folder)
        IO::fileSystem.CreateFolder(importFolder);
    }
  }
  return true;
}

bool terrain_import_ini::init_loader(const GS::UniString& name, bool fullPath)
{
  terrain_import_ini_clear();
  if (!MiniIniConfigRead(name, fullPath, ini_table, TERRAIN_IMPORT_INI_ENTRIES, ini_buffer, MINI_INI_BUFFER_SIZE,
                         ini_message)) {
    StrFormatInto(ini_error, sizeof ini_error, "terrain_import_ini::init_loader() / %s", ini_message);
    return false;
  }
  ApplyItems();
  return true;
}

void terrain_import_ini::ApplyItems()
{
  // Entries are applied in table order, so when a key occurs twice the later readable value wins.
  // Keys that match nothing are passed over.
  for (const mini_ini_config_struc& entry : ini_table) {
    if (entry.key[0] == '\0')
      break;
    const char* key = entry.key;
    const char* value = entry.value;
    for (int k = 0; k < TERRAIN_IMPORT_CATEGORIES; ++k) {
      const char* word = terrain_import_category_words[k];
      if (KeyIs(key, "include_", word))
        ReadFlag(value, &ini_import_value[k], &ini_import[k]);
      for (int kind = 0; kind < kStyleKinds; ++kind)
        if (KeyIs(key, kStylePrefixes[kind], word))
          ReadStyle(value, &StyleValues(*this, kind)[k]);
    }
    if (std::strcmp(key, kIncludeBaseMapKey) == 0)
      ReadFlag(value, &include_customs_2d_value, &include_customs_2d);
    else if (std::strcmp(key, kBaseMapPenKey) == 0)
      ReadStyle(value, &customs_2d_pen);
    else if (std::strcmp(key, kBaseMapLayerKey) == 0)
      ReadStyle(value, &customs_2d_layer);
    else if (std::strcmp(key, kFolderKey) == 0) {
      // Two hexadecimal digits give one byte, so a value of MINI_INI_VALUE_SIZE - 1 characters
      // still fits folder_utf8 together with its closing zero.
      base16_to_utf8(value, folder_utf8);
      user_import_folder = GS::UniString(folder_utf8, CC_UTF8);
    }
  }
}

// Fills 53 of the 60 entries: the 7 flags at 0 to 6, 6 x 7 = 42 styles at 7 to 48, the base map at
// 49 to 51 and the folder at 52. One more category would take 7 entries and fill the table
// exactly; anything beyond that needs a larger TERRAIN_IMPORT_INI_ENTRIES.
bool terrain_import_ini::FillTable()
{
  for (mini_ini_config_struc& entry : ini_table) {
    entry.key[0] = '\0';
    entry.value[0] = '\0';
  }
  int n = 0;
  char key[MINI_INI_KEY_SIZE];
  for (int k = 0; k < TERRAIN_IMPORT_CATEGORIES; ++k) {
    // The bool decides and the number is derived from it, so code that changes a setting needs to
    // set only ini_import.
    ini_import_value[k] = ini_import[k] ? 1 : 0;
    StrFormatInto(key, sizeof key, "include_%s", terrain_import_category_words[k]);
    SetEntry(ini_table[n++], key, "%d", ini_import_value[k]);
  }
  for (int kind = 0; kind < kStyleKinds; ++kind) {
    const short* styles = StyleValues(*this, kind);
    for (int k = 0; k < TERRAIN_IMPORT_CATEGORIES; ++k) {
      StrFormatInto(key, sizeof key, "%s%s", kStylePrefixes[kind], terrain_import_category_words[k]);
      SetEntry(ini_table[n++], key, "%hd", styles[k]);
    }
  }
  include_customs_2d_value = include_customs_2d ? 1 : 0;
  SetEntry(ini_table[n++], kIncludeBaseMapKey, "%d", include_customs_2d_value);
  SetEntry(ini_table[n++], kBaseMapPenKey, "%hd", customs_2d_pen);
  SetEntry(ini_table[n++], kBaseMapLayerKey, "%hd", customs_2d_layer);

  user_import_folder.Trim();
  const std::string folder = user_import_folder.ToUtf8();
  // The limit counts bytes, not characters: "ø" takes two in UTF-8. Each byte becomes two digits,
  // so a folder at the limit just fits the entry's value.
  if (folder.size() > TERRAIN_IMPORT_FOLDER_MAX_BYTES) {
    StrFormatInto(ini_error, sizeof ini_error,
                  "terrain_import_ini::save() / user_import_folder is longer than %u bytes in UTF-8 (%u bytes).",
                  TERRAIN_IMPORT_FOLDER_MAX_BYTES, static_cast<unsigned>(folder.size()));
    return false;
  }
  std::memcpy(folder_utf8, folder.c_str(), folder.size() + 1);
  mini_ini_config_struc& entry = ini_table[n];
  StrFormatInto(entry.key, sizeof entry.key, "%s", kFolderKey);
  utf8_to_base16(folder_utf8, entry.value);
  return true;
}

bool terrain_import_ini::save()
{
  ini_error[0] = '\0';
  // The table is filled before the disk is touched, so a folder name that is too long leaves the
  // existing file as it was.
  if (!FillTable())
    return false;

  IO::Location location;
  // The common documents folder itself must exist already; only the add-on's folder inside it is
  // created below.
  if (IO::fileSystem.GetSpecialLocation(IO::FileSystem::CommonDocuments, &location) != NoError ||
      !IsFolder(location)) {
    SetError("terrain_import_ini::save() / IO::FileSystem::CommonDocuments path does not exist ???");
    return false;
  }
  if (location.AppendToLocal(IO::Name(def_terrain_import_foldername_app)) != NoError) {
    SetError("terrain_import_ini::save() / IO::FileSystem::CommonDocuments + def_terrain_import_foldername_app "
             "AppendToLocal() failed.");
    return false;
  }
  if (!IsFolder(location)) {
    IO::fileSystem.CreateFolder(location);
    // Success is judged by looking for the folder again, not by the result of CreateFolder.
    if (!IsFolder(location)) {
      SetError("terrain_import_ini::save() / IO::FileSystem::CommonDocuments + def_terrain_import_foldername_app "
               "path does not exist and cannot be created.");
      return false;
    }
  }
  if (location.AppendToLocal(IO::Name(def_terrain_import_filename_ini)) != NoError) {
    SetError("terrain_import_ini::save() / IO::FileSystem::CommonDocuments + def_terrain_import_foldername_app + "
             "def_terrain_import_filename_ini AppendToLocal() failed.");
    return false;
  }
  if (!MiniIniConfigWrite(location.ToDisplayText(), true, ini_table, TERRAIN_IMPORT_INI_ENTRIES, ini_buffer,
                          MINI_INI_BUFFER_SIZE, ini_message)) {
    StrFormatInto(ini_error, sizeof ini_error, "terrain_import_ini::save() / %s", ini_message);
    return false;
  }
  return true;
}

// With all false, this store's own flags choose: if only "roads" is set here, only the six styles
// at index 2 change. The import folder is not copied in either case, and the int forms of the
// flags stay old until FillTable derives them.
void terrain_import_ini::copy_from(const terrain_import_ini* source, bool all)
{
  for (int k = 0; k < TERRAIN_IMPORT_CATEGORIES; ++k) {
    if (all)
      ini_import[k] = source->ini_import[k];
    else if (!ini_import[k])
      continue;
    ini_pen[k] = source->ini_pen[k];
    ini_fill[k] = source->ini_fill[k];
    ini_fillpen[k] = source->ini_fillpen[k];
    ini_bckgrnd[k] = source->ini_bckgrnd[k];
    ini_surface[k] = source->ini_surface[k];
    ini_layer[k] = source->ini_layer[k];
  }
  if (all)
    include_customs_2d = source->include_customs_2d;
  // With all true the styles are copied even when the flag just taken over is off.
  if (all || include_customs_2d) {
    customs_2d_pen = source->customs_2d_pen;
    customs_2d_layer = source->customs_2d_layer;
  }
}
