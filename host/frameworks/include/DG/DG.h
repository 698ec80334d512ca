// DG: the host's dialog manager.
//
// Modal dialogs are built from the "dialogs" table of a resource module (RS/RS.hpp):
//   {"title": "About", "items": [{"id": 1, "kind": "button", "text": "Close"}, ...]}
// Item kinds: "button", "iconbutton", "checkbox", "number", "text" (editable),
// "static", "usercontrol" (a host picker attaches to it), "listbox", "icon".
// Optional item fields: "text", "value", "icon", "enabled" (default true),
// "visible" (default true), "min", "max". A check box holds 0 or 1; a number
// keeps its value within "min" and "max" when they are given. An entry without
// a usable "id" (1 to 32767) is left out; an id given twice keeps its first entry.
//
// Running a dialog: message 1, then message 10 once per item in id order, then
// the driver acts (a click is message 4 and closes the dialog on a non-zero
// answer; a changed value or text is message 6). Every close sends message 3,
// with the closing item (0 when no click closed it), while the items can still
// be read. Item operations act on the innermost open dialog of that id.
//
// The handler gets every message; user input comes from the user-interface
// driver that the host installs (FrameworkHost/UIDriver.hpp).
#pragma once
#include "GSRoot/GSRoot.hpp"
#include "RS/RS.hpp"

using DGUserData = Int64;
using DGMessageData = Int64;
using DGDialCallBack = short (*)(short message, short dialId, short item, DGUserData userData, DGMessageData msgData);

enum DGMessage : short {
  DG_MSG_INIT = 1,        // the dialog opens
  DG_MSG_CLOSE = 3,       // the dialog closes, whichever way
  DG_MSG_CLICK = 4,       // an item was clicked; a non-zero answer closes the dialog
  DG_MSG_CHANGE = 6,      // an item's value or text changed
  DG_MSG_ITEMQUERY = 10   // asked once per item after opening; the answer is recorded
};

// The message data of a click on a list box item: a pointer to this record.
struct DGListClickData {
  Int32 row;     // from 1
  Int32 column;  // tab field, from 1
};

namespace DG {
class Icon {
public:
  Icon() = default;
  Icon(GSResModule module, Int32 iconId) : module_(module), id_(iconId) {}
  Int32 GetResourceId() const { return id_; }
  GSResModule GetModule() const { return module_; }
  bool IsEmpty() const { return id_ == 0; }
private:
  GSResModule module_ = InvalidResModule;
  Int32 id_ = 0;
};
using Image = Icon;
}  // namespace DG

// Runs the dialog to its end; returns the item whose click closed it, 0 otherwise
// (also when the dialog does not exist in the module).
short DGModalDialog(GSResModule module, short dialId, DGDialCallBack handler, DGUserData userData);

void DGEnableItem(short dialId, short item);
void DGDisableItem(short dialId, short item);
void DGShowItem(short dialId, short item);
void DGHideItem(short dialId, short item);
bool DGIsItemEnabled(short dialId, short item);
bool DGIsItemVisible(short dialId, short item);

void DGSetItemText(short dialId, short item, const GS::UniString& text);
GS::UniString DGGetItemText(short dialId, short item);
void DGSetItemValLong(short dialId, short item, Int32 value);
Int32 DGGetItemValLong(short dialId, short item);
void DGSetItemImage(short dialId, short item, const DG::Icon& icon);

// List boxes.
void DGListSetTabFieldCount(short dialId, short item, short count);
void DGListSetTabFieldData(short dialId, short item, short tabIndex, short begPos, short endPos,
                           short justification, short truncation, bool hasSeparator, bool enabled);
// Inserts an empty row before pos (from 1); -1 appends. Returns the new row's number.
Int32 DGListInsertItem(short dialId, short item, Int32 pos);
void DGListDeleteItem(short dialId, short item, Int32 row);  // -1: every row
Int32 DGListGetItemCount(short dialId, short item);
void DGListSetTabItemText(short dialId, short item, Int32 row, short tabIndex, const GS::UniString& text);
GS::UniString DGListGetTabItemText(short dialId, short item, Int32 row, short tabIndex);
void DGListSetTabItemIcon(short dialId, short item, Int32 row, short tabIndex, const DG::Icon& icon);
void DGListSelectItem(short dialId, short item, Int32 row);
void DGListDeselectItem(short dialId, short item, Int32 row);
Int32 DGListGetSelected(short dialId, short item);  // the first selected row, 0 when none

constexpr short DG_IS_LEFT = 0;
constexpr short DG_IS_CENTER = 0x100;
constexpr short DG_IS_TRUNCEND = 0x1000;
constexpr Int32 DG_LIST_BOTTOM = -1;
