#include "mainmenu_importmap.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>

#include "ACAPinc.h"
#include "DeliveryArchive.h"
#include "FileSelect.h"
#include "InputOutput/File.hpp"
#include "MapExtents.h"
#include "ProjectFileCheck.h"
#include "Tolvane.h"
#include "import_folder_scan.h"
#include "import_map.h"
#include "import_object.h"
#include "terrain_import_ini.h"

ImportOptions::ImportOptions() = default;
ImportOptions::ImportOptions(const ImportOptions& other) = default;
ImportOptions& ImportOptions::operator=(const ImportOptions& other) = default;
ImportOptions::~ImportOptions() = default;

namespace {

constexpr short kProjectSelectionDialog = 32501;
constexpr short kDeleteQuestionDialog = 32505;
constexpr short kDeleteFailedDialog = 32506;
constexpr short kImportColorsDialog = 32508;
constexpr short kDeliveryExistsDialog = 32509;
constexpr short kLanguageOffset = 20;

const char* const kOutlineFileName = "Area.json";
const char* const kLocalOriginFileName = "Lokalt nullpunkt.txt";
const char* const kOrthophotoFolderName = "Ortofoto";

const char* const kErrorPrefix = "Error point: TOLVANE / MenuImportMap() / ";

// A dialog's identifier in the host's language edition, asked anew every time.
short ImportDialogId(short englishId)
{
  return IsArchiCADNorwegian() ? static_cast<short>(englishId + kLanguageOffset) : englishId;
}

GS::UniString Text(const char* text)
{
  return GS::UniString(text, CC_UTF8);
}

void Alert(const GS::UniString& text)
{
  ACAPI_WriteReport("%s", true, text.ToCStr(CC_UTF8).Get());
}

// The test of an orthophoto's name, on the upper-cased base: "ORTO" first,
// "SCALE", "_X" and "_Y" anywhere.
bool IsOrthophotoBase(GS::UniString base)
{
  base.SetToUpperCase();
  return base.BeginsWith(Text("ORTO")) && base.Contains(Text("SCALE")) && base.Contains(Text("_X")) &&
         base.Contains(Text("_Y"));
}

// Folder enumeration: a file whose name passes the orthophoto test replaces the
// location of the user data, so the last such file wins. A file that is not
// regular or is reached through a link (project, "3D-modell", "Ortofoto",
// file) is reported and passed over: it is never copied into the project.
bool EnumCallBack(const IO::Folder& folder, const IO::Name& name, bool isFolder, void* userData)
{
  if (isFolder)
    return true;
  GS::UniString extension = name.GetExtension();
  extension.SetToUpperCase();
  if (!IsOrthophotoBase(name.GetBase()) || !(extension == Text("JPG")))
    return true;
  IO::Location file = folder.GetLocation();
  if (file.AppendToLocal(name) == NoError && IsUsableProjectFile(file, 4))
    *static_cast<IO::Location*>(userData) = file;
  return true;
}

void FindOrthophoto(const IO::Location& modelFolder, IO::Location* orthophoto)
{
  IO::Location found = modelFolder;
  if (found.AppendToLocal(IO::Name(Text(kOrthophotoFolderName))) != NoError)
    return;
  IO::Folder folder(found, IO::Folder::Fail);
  if (folder.Enumerate(EnumCallBack, &found) != NoError)
    return;
  // Nothing matched when the location still names the folder "Ortofoto".
  IO::Name last;
  if (found.GetLastLocalName(&last) != NoError || !IsOrthophotoBase(last.GetBase()))
    return;
  IO::File file(found, IO::File::Fail);
  if (file.GetStatus() == NoError)
    *orthophoto = found;
}

// The model folder plus a file name, when that file exists as a regular file
// reached without a link (project, "3D-modell", file) and is small enough to
// be read; what is there but not usable is reported.
void FindModelFile(const IO::Location& modelFolder, const char* name, IO::Location* file)
{
  IO::Location candidate = modelFolder;
  if (candidate.AppendToLocal(IO::Name(Text(name))) != NoError)
    return;
  if (!IsUsableProjectFile(candidate, 3, kImportTextFileMaxBytes))
    return;
  IO::File probe(candidate, IO::File::Fail);
  if (probe.GetStatus() == NoError)
    *file = candidate;
}

// Tells the user when the archive tool did not start or did not end well; the
// list then shows whatever it unpacked.
void ReportArchiveTool(const char* tool, const system_shell_result& result)
{
  switch (result.kind) {
    case system_shell_result::not_started:
      ACAPI_WriteReport("%sthe archive tool \"%s\" could not be started (error %d: %s)", true, kErrorPrefix, tool,
                        result.status, std::strerror(result.status));
      break;
    case system_shell_result::exited:
      if (result.status != 0)
        ACAPI_WriteReport("%sthe archive tool \"%s\" ended with the status %d", true, kErrorPrefix, tool,
                          result.status);
      break;
    case system_shell_result::stopped:
      ACAPI_WriteReport("%sthe archive tool \"%s\" was stopped (signal %d)", true, kErrorPrefix, tool,
                        result.status);
      break;
  }
}

// The archive tool, started without a command interpreter: the two paths go
// over as whole arguments, or, for PowerShell, as values of its environment.
void UnpackArchive(const GS::UniString& archive, const GS::UniString& target)
{
  if (IsOSMacintosh() || IsOSLinux()) {
    GS::Array<GS::UniString> arguments;
    arguments.Push(Text("-x"));
    arguments.Push(Text("-k"));
    arguments.Push(archive);
    arguments.Push(target);
    ReportArchiveTool("ditto", system_shell(Text("ditto"), arguments));
    return;
  }
  ::setenv("TOLVANE_ARCHIVE", archive.ToCStr(CC_UTF8).Get(), 1);
  ::setenv("TOLVANE_TARGET", target.ToCStr(CC_UTF8).Get(), 1);
  GS::Array<GS::UniString> arguments;
  arguments.Push(Text("-NoProfile"));
  arguments.Push(Text("-NonInteractive"));
  arguments.Push(Text("-Command"));
  arguments.Push(Text("Expand-Archive -LiteralPath $env:TOLVANE_ARCHIVE -DestinationPath $env:TOLVANE_TARGET"));
  const system_shell_result result = system_shell(Text("powershell"), arguments);
  ::unsetenv("TOLVANE_ARCHIVE");
  ::unsetenv("TOLVANE_TARGET");
  ReportArchiveTool("powershell", result);
}

void ShowDeliveryExists()
{
  const short dialogId = ImportDialogId(kDeliveryExistsDialog);
  DGModalDialog(ACAPI_GetOwnResModule(), dialogId, mainmenu_importmap::import_alert_dg_handler, 0);
}

bool CanImport(const import_folder_scan& scan)
{
  return scan.cursor != nullptr && scan.count > 0;
}

// The road from the chosen project to the geographic reference.
void ImportChosenProject(import_folder_scan* t_scan, terrain_import_ini* t_config_minor, importmap_dg_data data,
                         ImportOptions options)
{
  for (import_project_entry* row = t_scan->head; row != nullptr; row = row->next)
    row->delete_mark = false;
  if (!t_scan->filter_user_selection()) {
    Alert(Text(t_scan->message));
    return;
  }
  if (!CanImport(*t_scan))
    return;

  const import_project_entry& project = *t_scan->cursor;
  options.project_name = GS::UniString(project.name, CC_UTF8);
  FindImportFiles(*t_scan->user_selection[0], &options);
  options.scenes = std::make_shared<import_scenes>();

  if (import_map_pick_origo(false, t_scan->user_selection, t_scan->count, options) != NoError)
    return;

  for (int k = 0; k < import_row_categories; ++k)
    t_config_minor->ini_import[k] = project.import[k];
  t_config_minor->include_customs_2d = project.import[import_row_basemap];

  Int32 choice = importmap_choice_cancel;
  short dialogId = ImportDialogId(kImportColorsDialog);
  data.dialog_id = &dialogId;
  data.choice = &choice;
  data.settings = t_config_minor;
  DGModalDialog(ACAPI_GetOwnResModule(), dialogId, mainmenu_importmap::import_colors_dg_handler,
                reinterpret_cast<DGUserData>(&data));
  if (choice != importmap_choice_import)
    return;

  CopyImportStyles(*t_config_minor, t_scan->user_selection, t_scan->count);
  import_map_database_insert(t_scan->user_selection, t_scan->count, options);
  import_map_set_georeference(options.local_origin_file);
}

void RunImportMap()
{
  std::unique_ptr<terrain_import_ini> t_config(new (std::nothrow) terrain_import_ini);
  if (t_config == nullptr) {
    ACAPI_WriteReport("%s%s", true, kErrorPrefix, "new terrain_import_ini / not enough memory");
    return;
  }
  if (!t_config->init()) {
    ACAPI_WriteReport("%st_config->init() / %s", true, kErrorPrefix, t_config->ini_error);
    return;
  }
  std::unique_ptr<terrain_import_ini> t_config_minor(new (std::nothrow) terrain_import_ini);
  if (t_config_minor == nullptr) {
    ACAPI_WriteReport("%s%s", true, kErrorPrefix, "new terrain_import_ini / not enough memory");
    return;
  }
  t_config_minor->copy_from(t_config.get(), true);

  import_folder_scan t_scan;
  t_scan.settings = t_config.get();
  IO::Folder importFolder(IO::Location(t_config->user_import_folder), IO::Folder::Fail);
  const ImportOptions options;

  for (;;) {
    t_scan.load();
    Int32 choice = importmap_choice_cancel;
    short selectedRow = 0;
    short dialogId = ImportDialogId(kProjectSelectionDialog);
    importmap_dg_data data = {&t_scan, &dialogId, &choice, {&selectedRow}};
    DGModalDialog(ACAPI_GetOwnResModule(), dialogId, mainmenu_importmap::project_selection_dg_handler,
                  reinterpret_cast<DGUserData>(&data));

    switch (choice) {
      case importmap_choice_cancel:
        return;
      case importmap_choice_import:
        if (selectedRow >= 1)
          ImportChosenProject(&t_scan, t_config_minor.get(), data, options);
        return;
      case importmap_choice_add_delivery:
        import_map_unpack_delivery(&t_scan, t_config->user_import_folder);
        break;
      case importmap_choice_delete:
        import_map_delete_projects(&t_scan, &importFolder, &data);
        break;
      default:
        break;
    }
  }
}

}  // namespace

void mainmenu_importmap::do_it()
{
  try {
    RunImportMap();
  } catch (const std::bad_alloc&) {
    ACAPI_WriteReport("%s%s", true, kErrorPrefix, "not enough memory");
  } catch (const std::exception& e) {
    ACAPI_WriteReport("%s%s", true, kErrorPrefix, e.what());
  } catch (...) {
    ACAPI_WriteReport("%s%s", true, kErrorPrefix, "unexpected failure");
  }
}

void import_map_unpack_delivery(const import_folder_scan* t_scan, const GS::UniString& importFolder)
{
  IO::Location archive;
  SelectZIPFile(&archive);
  if (archive.IsEmpty())
    return;

  IO::Name archiveName;
  if (archive.GetLastLocalName(&archiveName) != NoError)
    return;
  GS::UniString base = archiveName.ToString();
  const USize dot = base.FindLast(static_cast<GS::uchar_t>('.'));
  if (dot != GS::MaxUSize)
    base = base.GetPrefix(dot);

  for (const import_project_entry* row = t_scan->head; row != nullptr; row = row->next) {
    if (GS::UniString(row->name, CC_UTF8) == base) {
      ShowDeliveryExists();
      return;
    }
  }

  // The base name must stay one name inside the import folder: an empty name,
  // "." or "..", or an entry of that name already there (a file, or a link
  // that would lead the unpacking elsewhere) is refused like an existing project.
  const IO::Location folderLocation(importFolder);
  IO::Location target = folderLocation;
  if (target.AppendToLocal(IO::Name(base)) != NoError ||
      IO::Folder(folderLocation, IO::Folder::Fail).Contains(IO::Name(base))) {
    ShowDeliveryExists();
    return;
  }
  // The add-on reads the entry list itself, whatever the tool would let through.
  const std::string refusal = DeliveryArchiveRefusal(archive);
  if (!refusal.empty()) {
    ACAPI_WriteReport("%sthe archive \"%s\" is refused, nothing is unpacked: %s", true, kErrorPrefix,
                      archive.ToDisplayText().ToCStr(CC_UTF8).Get(), refusal.c_str());
    return;
  }
  UnpackArchive(archive.ToDisplayText(), target.ToDisplayText());
}

void import_map_delete_projects(import_folder_scan* t_scan, IO::Folder* importFolder, importmap_dg_data* data)
{
  *data->choice = 0;
  short dialogId = ImportDialogId(kDeleteQuestionDialog);
  data->dialog_id = &dialogId;
  DGModalDialog(ACAPI_GetOwnResModule(), dialogId, mainmenu_importmap::delete_alert_dg_handler,
                reinterpret_cast<DGUserData>(data));
  if (*data->choice != 1)
    return;

  Int32 failures = 0;
  for (const import_project_entry* row = t_scan->head; row != nullptr; row = row->next) {
    if (!row->delete_mark)
      continue;
    if (importFolder->Delete(IO::Name(GS::UniString(row->name, CC_UTF8)), IO::Folder::Normal, IO::Folder::Mask) !=
        NoError)
      ++failures;
  }
  if (failures == 0)
    return;
  *data->choice = failures;
  dialogId = ImportDialogId(kDeleteFailedDialog);
  DGModalDialog(ACAPI_GetOwnResModule(), dialogId, mainmenu_importmap::delete_error_dg_handler,
                reinterpret_cast<DGUserData>(data));
}

void FindImportFiles(const import_object& first, ImportOptions* options)
{
  // The record's file lies in a part folder ("3ds", "Basiskart") of "3D-modell".
  IO::Location modelFolder = first.file;
  if (modelFolder.DeleteLastLocalName() != NoError || modelFolder.DeleteLastLocalName() != NoError)
    return;
  FindModelFile(modelFolder, kOutlineFileName, &options->outline);
  FindModelFile(modelFolder, kLocalOriginFileName, &options->local_origin_file);
  FindOrthophoto(modelFolder, &options->orthophoto);
}

void CopyImportStyles(const terrain_import_ini& styles, import_object** records, UInt32 count)
{
  for (UInt32 i = 0; i < count; ++i) {
    import_object& record = *records[i];
    if (record.category == import_category_basemap) {
      record.pen = styles.customs_2d_pen;
      record.layer = styles.customs_2d_layer;
      continue;
    }
    if (record.category >= static_cast<UInt32>(import_row_categories))
      continue;
    const int k = static_cast<int>(record.category);
    if (!styles.ini_import[k])
      ACAPI_WriteReport("%s", true,
                        "Internal error warning: MenuImportMap() / t_scan->user_selection[] fill from invalid "
                        "t_config_minor->ini_import[]");
    record.pen = styles.ini_pen[k];
    record.fill = styles.ini_fill[k];
    record.fillpen = styles.ini_fillpen[k];
    record.bckgrnd = styles.ini_bckgrnd[k];
    record.surface = styles.ini_surface[k];
    record.layer = styles.ini_layer[k];
  }
}
