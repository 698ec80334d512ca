// What the host installs into the frameworks to play the user: the driver of
// modal dialogs and file dialogs. The add-on never includes this header.
#pragma once
#include <string>
#include <vector>
#include "GSRoot/GSRoot.hpp"
#include "InputOutput/Location.hpp"

namespace FrameworkHost {

// The state of one dialog item, as a user would see it.
struct ItemState {
  short id = 0;
  std::string kind;          // as in the resource: "button", "checkbox", ...
  bool enabled = true;
  bool visible = true;
  GS::UniString text;
  Int32 value = 0;
  Int32 icon = 0;            // icon resource id, 0 for none
  Int32 pickerType = -1;     // the host picker attached to a user control, -1 for none
  short queryAnswer = 0;     // the handler's answer to message 10 for this item
  // List boxes
  struct Row {
    std::vector<GS::UniString> texts;   // by tab field, from 0
    std::vector<Int32> icons;           // by tab field, from 0
    bool selected = false;
  };
  std::vector<Row> rows;
  short tabFieldCount = 0;
};

// An open modal dialog, as the driver acts on it. Every action runs the
// handler's messages before it returns.
class DialogSession {
public:
  virtual ~DialogSession() = default;
  virtual short GetId() const = 0;
  virtual bool IsOpen() const = 0;
  virtual bool HasItem(short item) const = 0;
  virtual ItemState GetItem(short item) const = 0;
  virtual std::vector<short> GetItemIds() const = 0;
  // Each answers false (and does nothing) when the item does not exist, is
  // hidden or disabled, is of a kind that does not take the action, or the
  // dialog has closed. Click takes "button", "iconbutton" and "checkbox" (a
  // click toggles a check box before message 4); SetValue "checkbox", "number"
  // and "usercontrol"; SetText "text"; ClickListCell "listbox", for an existing
  // row and a column within the tab fields (1 when there are none), and selects
  // that row before message 4.
  virtual bool Click(short item) = 0;                                  // message 4
  virtual bool SetValue(short item, Int32 value) = 0;                  // then message 6
  virtual bool SetText(short item, const GS::UniString& text) = 0;     // then message 6
  virtual bool ClickListCell(short item, Int32 row, Int32 column) = 0; // message 4 with DGListClickData
};

struct FileDialogRequest {
  Int32 type = 0;                           // DG::FileDialog::Type
  std::vector<GS::UniString> filterTexts;
};

struct FileDialogAnswer {
  bool confirmed = false;
  std::vector<IO::Location> files;
  IO::Location folder;                      // empty when only files are handed back
};

class UIDriver {
public:
  virtual ~UIDriver() = default;
  // Called when a modal dialog has opened (after its open messages). The driver
  // acts on it; when this returns and the dialog is still open, the dialog is
  // closed without a click, as a user closing the window would.
  virtual void RunModalDialog(DialogSession& session) = 0;
  virtual void DialogClosed(short dialId) = 0;
  virtual FileDialogAnswer AnswerFileDialog(const FileDialogRequest& request) = 0;
};

// Installs the driver (null: no user; every dialog closes at once, file dialogs cancel).
void InstallUIDriver(UIDriver* driver);
UIDriver* GetUIDriver();

// The host attaches a picker (pen, fill, surface, layer chooser) to a user
// control of the open dialog; the item then holds a long value like a number field.
bool AttachPicker(short dialId, short item, Int32 pickerType);

}  // namespace FrameworkHost
