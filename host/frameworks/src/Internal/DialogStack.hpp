// The open modal dialogs, innermost last, and their items.
#pragma once
#include <map>
#include <string>
#include <vector>
#include "DG/DG.h"
#include "FrameworkHost/UIDriver.hpp"

namespace fwinternal {

struct TabField {
  short begin = 0;
  short end = 0;
  short justification = 0;
  short truncation = 0;
  bool separator = false;
  bool enabled = true;
};

struct DialogItem {
  short id = 0;
  std::string kind;
  bool enabled = true;
  bool visible = true;
  GS::UniString text;
  Int32 value = 0;
  Int32 icon = 0;
  Int32 pickerType = -1;
  bool hasMin = false;
  bool hasMax = false;
  Int32 min = 0;
  Int32 max = 0;
  short queryAnswer = 0;                          // the handler's answer to message 10
  std::vector<FrameworkHost::ItemState::Row> rows;  // list boxes
  std::vector<TabField> tabs;
};

struct OpenDialog {
  GSResModule module = InvalidResModule;
  short id = 0;
  DGDialCallBack handler = nullptr;
  DGUserData userData = 0;
  std::map<short, DialogItem> items;
  bool open = true;      // false once closed
  bool closing = false;  // message 3 is running: items still answer, actions do not
  short closedBy = 0;
};

// The item of the innermost open dialog with this id; null when there is none.
DialogItem* FindItem(short dialId, short item);

// Stores a value as the item's kind holds it: a check box 0 or 1, a number
// within its "min" and "max" when the resource gives them.
void StoreValue(DialogItem& item, Int32 value);

}  // namespace fwinternal
