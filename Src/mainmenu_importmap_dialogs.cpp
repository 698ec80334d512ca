// The handlers of the import command's dialogs: the project list, the three
// small notices around it, the import colours and the origin dialog.
#include <climits>
#include <exception>

#include "ACAPinc.h"
#include "NumText.h"
#include "StyleDialogItems.h"
#include "import_folder_scan.h"
#include "mainmenu_importmap.h"
#include "terrain_import_ini.h"

namespace {

// --- The project list -----------------------------------------------------------

constexpr short kImportButton = 1;
constexpr short kCancelButton = 2;
constexpr short kProjectList = 14;
constexpr short kAddDeliveryButton = 15;
constexpr short kDeleteButton = 16;

constexpr short kListColumns = 10;
constexpr short kNameColumn = 1;
// File k sits in column kFirstFileColumn + k, so k = 2 is column 4. Column 10 holds the delete
// mark, which leaves room for at most eight file columns.
constexpr short kFirstFileColumn = 2;  // row index 0
constexpr short kDeleteColumn = 10;

constexpr Int32 kIconTicked = 32728;
constexpr Int32 kIconUnticked = 32729;
constexpr Int32 kIconMissing = 32730;

struct TabField {
  short begin;
  short end;
  short justification;
};
// Entry c describes list column c + 1, because the list counts its columns from 1: entry 0 spans 1
// to 209 for the name, entry 9 spans 595 to 615 for the delete mark.
constexpr TabField kTabFields[kListColumns] = {
    {1, 209, DG_IS_LEFT},      {210, 230, DG_IS_CENTER}, {250, 270, DG_IS_CENTER}, {290, 310, DG_IS_CENTER},
    {330, 350, DG_IS_CENTER},  {370, 390, DG_IS_CENTER}, {410, 430, DG_IS_CENTER}, {450, 470, DG_IS_CENTER},
    {490, 510, DG_IS_CENTER}, {595, 615, DG_IS_CENTER}};

DG::Icon OwnIcon(Int32 id)
{
  return DG::Icon(ACAPI_GetOwnResModule(), id);
}

void EnableIf(short dialId, short item, bool enabled)
{
  if (enabled)
    DGEnableItem(dialId, item);
  else
    DGDisableItem(dialId, item);
}

bool AnyMarked(const import_folder_scan& scan)
{
  for (const import_project_entry* row = scan.head; row != nullptr; row = row->next)
    if (row->delete_mark)
      return true;
  return false;
}

// The row of that number counted from 1, null beyond the list.
import_project_entry* RowAt(const import_folder_scan& scan, Int32 number)
{
  // A number below 1 starts at null, so 0, the value for no selection, finds no row. For number 3
  // the loop steps twice from the head; running off the end leaves null.
  import_project_entry* row = number >= 1 ? scan.head : nullptr;
  for (Int32 n = 1; row != nullptr && n < number; ++n)
    row = row->next;
  return row;
}

// A file that was not found shows the missing icon whatever its import flag says; the flag only
// chooses between ticked and unticked for files that were found.
Int32 FileIcon(const import_project_entry& row, int k)
{
  return !row.found[k] ? kIconMissing : row.import[k] ? kIconTicked : kIconUnticked;
}

// Called when the user imports or cancels, so that marks set in the list do not outlive either
// choice.
void ClearMarks(import_folder_scan& scan)
{
  for (import_project_entry* row = scan.head; row != nullptr; row = row->next)
    row->delete_mark = false;
}

void FillProjectList(short dialId, import_folder_scan& scan)
{
  DGListSetTabFieldCount(dialId, kProjectList, kListColumns);
  for (short c = 0; c < kListColumns; ++c)
    DGListSetTabFieldData(dialId, kProjectList, static_cast<short>(c + 1), kTabFields[c].begin, kTabFields[c].end,
                          kTabFields[c].justification, DG_IS_TRUNCEND, false, true);
  // Counts in step with the linked list, so that list row n and RowAt(scan, n) are the same
  // project. The click handling depends on this match.
  Int32 n = 0;
  for (import_project_entry* row = scan.head; row != nullptr; row = row->next) {
    ++n;
    DGListInsertItem(dialId, kProjectList, DG_LIST_BOTTOM);
    DGListSetTabItemText(dialId, kProjectList, n, kNameColumn, GS::UniString(row->name, CC_UTF8));
    for (int k = 0; k < import_row_count; ++k)
      DGListSetTabItemIcon(dialId, kProjectList, n, static_cast<short>(kFirstFileColumn + k), OwnIcon(FileIcon(*row, k)));
    DGListSetTabItemIcon(dialId, kProjectList, n, kDeleteColumn, OwnIcon(row->delete_mark ? kIconTicked : kIconUnticked));
    // Drops a choice left from an earlier showing, so that only the row selected when Import is
    // clicked ends up chosen.
    row->chosen = false;
  }
}

// A click first moves the selection to the clicked row and then, in an icon column, toggles that
// icon's flag. A click on the name only selects.
void ProjectListClicked(short dialId, importmap_dg_data& data, const DGListClickData* click)
{
  import_folder_scan& scan = *data.t_scan;
  short& selected = *data.selected_row;
  if (selected != 0)
    DGListDeselectItem(dialId, kProjectList, selected);
  // The row is checked against the range of short before it is narrowed; a row outside 1 to 32767
  // is stored as 0, no selection, and the import button is disabled.
  selected = click->row >= 1 && click->row <= SHRT_MAX ? static_cast<short>(click->row) : 0;
  if (selected != 0)
    DGListSelectItem(dialId, kProjectList, selected);
  EnableIf(dialId, kImportButton, selected >= 1);

  import_project_entry* row = RowAt(scan, click->row);
  if (click->column == kDeleteColumn) {
    if (row != nullptr) {
      row->delete_mark = !row->delete_mark;
      DGListSetTabItemIcon(dialId, kProjectList, click->row, kDeleteColumn,
                           OwnIcon(row->delete_mark ? kIconTicked : kIconUnticked));
    }
    // The whole list is checked again, because unmarking this row must leave the button enabled
    // while another row is still marked.
    EnableIf(dialId, kDeleteButton, AnyMarked(scan));
  } else if (click->column >= kFirstFileColumn && click->column < kFirstFileColumn + import_row_count) {
    const int k = click->column - kFirstFileColumn;
    if (row != nullptr && row->found[k]) {
      row->import[k] = !row->import[k];
      DGListSetTabItemIcon(dialId, kProjectList, click->row, static_cast<short>(click->column),
                           OwnIcon(FileIcon(*row, k)));
    }
  }
}

short ProjectSelection(short message, short item, importmap_dg_data& data, DGMessageData msgData)
{
  const short dialId = *data.dialog_id;
  import_folder_scan& scan = *data.t_scan;
  // Both buttons are set on every message before it is handled, so they already agree with the
  // stored selection and marks when the dialog opens.
  EnableIf(dialId, kImportButton, *data.selected_row >= 1);
  EnableIf(dialId, kDeleteButton, AnyMarked(scan));

  if (message == DG_MSG_INIT) {
    FillProjectList(dialId, scan);
    return 0;
  }
  if (message != DG_MSG_CLICK)
    return 0;
  switch (item) {
    case kImportButton:
      *data.choice = importmap_choice_import;
      // The choice leaves the dialog as a flag on the record; a selection of 0 finds no row and
      // flags nothing.
      if (import_project_entry* row = RowAt(scan, *data.selected_row))
        row->chosen = true;
      ClearMarks(scan);
      return 1;
    case kCancelButton:
      *data.choice = importmap_choice_cancel;
      ClearMarks(scan);
      return 1;
    case kAddDeliveryButton:
      *data.choice = importmap_choice_add_delivery;
      return 1;
    // The marks are kept here, unlike on import and cancel, since the marked projects are the ones
    // import_map_delete_projects deletes.
    case kDeleteButton:
      *data.choice = importmap_choice_delete;
      return 1;
    case kProjectList:
      if (const DGListClickData* click = reinterpret_cast<const DGListClickData*>(msgData))
        ProjectListClicked(dialId, data, click);
      return 0;
    default:
      return 0;
  }
}

// --- The import colours -------------------------------------------------------

constexpr short kRowItemA = 11;
constexpr short kRowItemB = 18;
constexpr short kProjectName = 3;
constexpr short kResetButton = 4;
constexpr short kBaseMapRowA = 105;
constexpr short kBaseMapRowB = 106;

void ShowStyles(short dialId, const importmap_dg_data& data)
{
  const terrain_import_ini& styles = *data.settings;
  if (data.t_scan->cursor != nullptr && data.t_scan->cursor->name != nullptr)
    DGSetItemText(dialId, kProjectName, GS::UniString(data.t_scan->cursor->name, CC_UTF8));
  ShowStyleItems(dialId, styles);

  // Only the categories of this import can be changed; the ticks are shown, not edited.
  for (int k = 0; k < TERRAIN_IMPORT_CATEGORIES; ++k) {
    DGDisableItem(dialId, StyleItem(kStyleIncludeBox, k));
    if (styles.ini_import[k])
      continue;
    for (short first : {kRowItemA, kRowItemB, kStylePenField, kStylePenPicker, kStyleFillField, kStyleFillPicker,
                        kStyleFillPenField, kStyleFillPenPicker, kStyleBackgroundField, kStyleBackgroundPicker,
                        kStyleSurfacePicker, kStyleLayerPicker})
      DGDisableItem(dialId, StyleItem(first, k));
  }
  DGDisableItem(dialId, kStyleBaseMapBox);
  // The base map has a flag of its own, and its item numbers are used directly rather than through
  // StyleItem, so it is handled outside the loop.
  if (!styles.include_customs_2d)
    for (short item :
         {kBaseMapRowA, kBaseMapRowB, kStyleBaseMapPenField, kStyleBaseMapPenPicker, kStyleBaseMapLayerPicker})
      DGDisableItem(dialId, item);
  DGHideItem(dialId, kStyleBaseMapLayerPicker);
}

short ImportColors(short message, short item, importmap_dg_data& data)
{
  const short dialId = *data.dialog_id;
  switch (message) {
    case DG_MSG_INIT:
      ShowStyles(dialId, data);
      return 0;
    // The fields are read when the dialog closes, whichever button ended it, so the settings may
    // have changed after a cancel too; the caller tells the two apart by choice.
    case DG_MSG_CLOSE:
      ReadStyleItems(dialId, *data.settings);
      return 0;
    case DG_MSG_CLICK:
      if (item == kImportButton) {
        *data.choice = importmap_choice_import;
        return 1;
      }
      if (item == kCancelButton) {
        *data.choice = importmap_choice_cancel;
        return 1;
      }
      // Reset overwrites the import's copy and must then show it again: the close message reads
      // the items back into the copy, and old item values would undo the reset.
      if (item == kResetButton && data.t_scan->settings != nullptr) {
        data.settings->copy_from(data.t_scan->settings, false);
        ShowStyles(dialId, data);
      }
      return 0;
    case DG_MSG_CHANGE:
      MirrorStyleItemChange(dialId, item);
      return 0;
    case DG_MSG_ITEMQUERY:
      return IsStyleNumberField(item) ? 0 : 1;
    default:
      return 0;
  }
}

// --- The origin dialog ----------------------------------------------------------

constexpr short kOrigoName = 3;
constexpr short kOrigoFirst = 6;
constexpr short kOrigoSecond = 7;

// Gives six decimals, so 59.5 becomes "59.500000°". The sign is decoded as UTF-8, so the literal's
// bytes must be UTF-8 for it to come out right.
GS::UniString Degrees(double value)
{
  return GS::UniString(StrFormat("%.6lf", value).c_str(), CC_UTF8) + GS::UniString("°", CC_UTF8);
}

// An error from the search, whatever its cause, counts as not loaded. The record is zeroed first,
// so that location is null and deleting it does nothing when the search sets none.
bool LibPartLoaded(const char* name)
{
  API_LibPart part = {};
  const GS::UniString text(name, CC_UTF8);
  GS::ucscpy(part.docu_UName, text.ToUStr());
  const GSErrCode err = ACAPI_LibPart_Search(&part);
  delete part.location;  // handed to us when found
  return err == NoError;
}

short OrigoSelection(short message, short item, origo_dg_data& data)
{
  const short dialId = *data.dialog_id;
  if (message == DG_MSG_INIT) {
    if (data.project != nullptr && data.project->name != nullptr)
      DGSetItemText(dialId, kOrigoName, GS::UniString(data.project->name, CC_UTF8));
    DGSetItemText(dialId, kOrigoFirst, Degrees(data.coordinates[0]));
    DGSetItemText(dialId, kOrigoSecond, Degrees(data.coordinates[1]));
    // When this library part is found, item 1 is disabled and the user is left with cancel.
    if (LibPartLoaded("Tolvane_Geolocal_Global"))
      DGDisableItem(dialId, kImportButton);
    return 0;
  }
  if (message == DG_MSG_CLICK && (item == kImportButton || item == kCancelButton)) {
    *data.choice = item == kImportButton ? 1 : 0;
    return 1;
  }
  return 0;
}

// A handler answers 0 to anything it cannot finish: nothing may leave it as an exception.
template <typename Body>
short Guarded(Body body)
{
  try {
    return body();
  } catch (...) {
    return 0;
  }
}

}  // namespace

// The handler works with the dialog number in the data, not the one passed in, so *dialog_id must
// be set before the dialog is shown. Only data and t_scan are tested for null; dialog_id, choice
// and selected_row must point at variables that live as long as the dialog.
short mainmenu_importmap::project_selection_dg_handler(short message, short, short item, DGUserData userData,
                                                       DGMessageData msgData)
{
  importmap_dg_data* data = reinterpret_cast<importmap_dg_data*>(userData);
  if (data == nullptr || data->t_scan == nullptr)
    return 0;
  return Guarded([&] { return ProjectSelection(message, item, *data, msgData); });
}

short mainmenu_importmap::import_alert_dg_handler(short message, short, short item, DGUserData, DGMessageData)
{
  return message == DG_MSG_CLICK && item == 1 ? 1 : 0;
}

short mainmenu_importmap::delete_alert_dg_handler(short message, short, short item, DGUserData userData,
                                                  DGMessageData)
{
  importmap_dg_data* data = reinterpret_cast<importmap_dg_data*>(userData);
  if (data == nullptr || message != DG_MSG_CLICK || (item != 1 && item != 2))
    return 0;
  *data->choice = item == 1 ? 1 : 0;
  return 1;
}

// Here choice carries a number into the dialog instead of an answer out of it: with 2 failed
// deletions, item 3 shows "2".
short mainmenu_importmap::delete_error_dg_handler(short message, short, short item, DGUserData userData,
                                                  DGMessageData)
{
  importmap_dg_data* data = reinterpret_cast<importmap_dg_data*>(userData);
  if (data == nullptr)
    return 0;
  if (message == DG_MSG_INIT)
    return Guarded([&] {
      char count[32];
      StrFormatInto(count, sizeof count, "%d", static_cast<int>(*data->choice));
      DGSetItemText(*data->dialog_id, 3, GS::UniString(count, CC_UTF8));
      return short(0);
    });
  return message == DG_MSG_CLICK && item == 1 ? 1 : 0;
}

// settings shares its storage with selected_row, so the caller must set the settings member before
// opening this dialog; the null test cannot tell a row pointer from a settings pointer.
short mainmenu_importmap::import_colors_dg_handler(short message, short, short item, DGUserData userData,
                                                   DGMessageData)
{
  importmap_dg_data* data = reinterpret_cast<importmap_dg_data*>(userData);
  if (data == nullptr || data->t_scan == nullptr || data->settings == nullptr)
    return 0;
  return Guarded([&] { return ImportColors(message, item, *data); });
}

// The user data must be an origo_dg_data; the cast cannot detect an importmap_dg_data passed by
// mistake.
short mainmenu_importmap::origo_selection_dg_handler(short message, short, short item, DGUserData userData,
                                                     DGMessageData)
{
  origo_dg_data* data = reinterpret_cast<origo_dg_data*>(userData);
  if (data == nullptr)
    return 0;
  return Guarded([&] { return OrigoSelection(message, item, *data); });
}
