// List box items of the open dialogs: tab fields, rows, cell texts and icons,
// and the selection (one row at a time).
#include "Internal/DialogStack.hpp"

using fwinternal::DialogItem;

namespace {

// Keeps the contents of list boxes inside the items of open dialogs. Each call looks its item up
// again through the dialog stack and does nothing, or returns 0 or an empty text, when the item is
// missing or is not a list box. Rows and tab fields count from 1 for callers and from 0 in the
// vectors. The selected flag is stored in the row, so it moves or disappears with the row on
// insertion and deletion.
DialogItem* List(short dialId, short item) {
  DialogItem* i = fwinternal::FindItem(dialId, item);
  return (i != nullptr && i->kind == "listbox") ? i : nullptr;
}

// Accepts a null list, so callers can pass the result of List unchecked. The pointer is valid
// until rows are inserted or deleted.
FrameworkHost::ItemState::Row* RowOf(DialogItem* list, Int32 row) {
  if (list == nullptr || row < 1 || row > static_cast<Int32>(list->rows.size())) return nullptr;
  return &list->rows[static_cast<std::size_t>(row - 1)];
}

// Cells exist for every tab field; a cell past them is made when it is written.
void EnsureCells(FrameworkHost::ItemState::Row& row, std::size_t count) {
  // Cells are added but never removed here: going from 3 tab fields to 1 and back to 3 brings the
  // old cell texts back.
  if (row.texts.size() < count) row.texts.resize(count);
  if (row.icons.size() < count) row.icons.resize(count, 0);
}

// Even a list without tab fields has one cell per row to hold its text.
std::size_t CellCount(const DialogItem& list) { return list.tabs.empty() ? 1 : list.tabs.size(); }

}  // namespace

void DGListSetTabFieldCount(short dialId, short item, short count) {
  DialogItem* list = List(dialId, item);
  if (list == nullptr || count < 0) return;
  // Lowering the count drops the layout of the removed fields; fields added later start with
  // default data.
  list->tabs.resize(static_cast<std::size_t>(count));
  for (auto& row : list->rows) EnsureCells(row, CellCount(*list));
}

void DGListSetTabFieldData(short dialId, short item, short tabIndex, short begPos, short endPos,
                           short justification, short truncation, bool hasSeparator, bool enabled) {
  DialogItem* list = List(dialId, item);
  if (list == nullptr || tabIndex < 1 || tabIndex > static_cast<short>(list->tabs.size())) return;
  fwinternal::TabField& tab = list->tabs[static_cast<std::size_t>(tabIndex - 1)];
  tab.begin = begPos;
  tab.end = endPos;
  tab.justification = justification;
  tab.truncation = truncation;
  tab.separator = hasSeparator;
  tab.enabled = enabled;
}

Int32 DGListInsertItem(short dialId, short item, Int32 pos) {
  DialogItem* list = List(dialId, item);
  if (list == nullptr) return 0;
  FrameworkHost::ItemState::Row row;
  EnsureCells(row, CellCount(*list));
  Int32 count = static_cast<Int32>(list->rows.size());
  // With 3 rows, position 2 makes the new row 2 and moves the old one to 3, while 0 or 9 appends
  // it as row 4. The result is the row's actual position.
  if (pos < 1 || pos > count) {  // DG_LIST_BOTTOM, or any position outside the rows
    list->rows.push_back(row);
    return count + 1;
  }
  list->rows.insert(list->rows.begin() + (pos - 1), row);
  return pos;
}

void DGListDeleteItem(short dialId, short item, Int32 row) {
  DialogItem* list = List(dialId, item);
  if (list == nullptr) return;
  // -1 deletes all rows; any other row outside the list is ignored.
  if (row == -1) {
    list->rows.clear();
  } else if (RowOf(list, row) != nullptr) {
    list->rows.erase(list->rows.begin() + (row - 1));
  }
}

Int32 DGListGetItemCount(short dialId, short item) {
  DialogItem* list = List(dialId, item);
  return list != nullptr ? static_cast<Int32>(list->rows.size()) : 0;
}

void DGListSetTabItemText(short dialId, short item, Int32 row, short tabIndex, const GS::UniString& text) {
  auto* r = RowOf(List(dialId, item), row);
  if (r == nullptr || tabIndex < 1) return;
  // Writing to tab 4 of a row with 2 cells also creates cell 3, with an empty text and icon 0.
  EnsureCells(*r, static_cast<std::size_t>(tabIndex));
  r->texts[static_cast<std::size_t>(tabIndex - 1)] = text;
}

GS::UniString DGListGetTabItemText(short dialId, short item, Int32 row, short tabIndex) {
  auto* r = RowOf(List(dialId, item), row);
  // Reading creates no cells; one that does not exist yet reads as empty.
  if (r == nullptr || tabIndex < 1 || static_cast<std::size_t>(tabIndex) > r->texts.size()) return GS::UniString();
  return r->texts[static_cast<std::size_t>(tabIndex - 1)];
}

void DGListSetTabItemIcon(short dialId, short item, Int32 row, short tabIndex, const DG::Icon& icon) {
  auto* r = RowOf(List(dialId, item), row);
  if (r == nullptr || tabIndex < 1) return;
  EnsureCells(*r, static_cast<std::size_t>(tabIndex));
  r->icons[static_cast<std::size_t>(tabIndex - 1)] = icon.GetResourceId();
}

void DGListSelectItem(short dialId, short item, Int32 row) {
  DialogItem* list = List(dialId, item);
  // An invalid row leaves the present selection as it is. This also covers a null list before the
  // loop uses it.
  if (RowOf(list, row) == nullptr) return;
  for (std::size_t r = 0; r < list->rows.size(); ++r) list->rows[r].selected = (static_cast<Int32>(r) + 1 == row);
}

void DGListDeselectItem(short dialId, short item, Int32 row) {
  DialogItem* list = List(dialId, item);
  if (list == nullptr) return;
  // Both 0 and -1 clear the whole selection.
  if (row == 0 || row == -1) {
    for (auto& r : list->rows) r.selected = false;
  } else if (auto* r = RowOf(list, row)) {
    r->selected = false;
  }
}

// Returns the first selected row, or 0 for none.
Int32 DGListGetSelected(short dialId, short item) {
  DialogItem* list = List(dialId, item);
  if (list == nullptr) return 0;
  for (std::size_t r = 0; r < list->rows.size(); ++r)
    if (list->rows[r].selected) return static_cast<Int32>(r) + 1;
  return 0;
}
