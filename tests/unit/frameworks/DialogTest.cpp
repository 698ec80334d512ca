// The modal dialog engine driven by a fake user-interface driver.
#include <functional>
#include <map>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "DG/DG.h"
#include "DG/DGFileDialog.hpp"
#include "FrameworkHost/UIDriver.hpp"
#include "TempFolder.hpp"

namespace {

using FrameworkHost::DialogSession;

// Resource data for the tests, parsed when SetUp opens the module. Dialog 100 lists its item 4
// last, so a log that queries items in ascending id order shows that the order comes from the ids
// and not from this list. Dialog 300 holds bad entries on purpose: a text id, an entry with no id
// and a second entry for id 1.
const char* const Dialogs = R"({"dialogs": {
  "100": {"title": "Settings", "items": [
    {"id": 1, "kind": "button", "text": "OK"}, {"id": 2, "kind": "button", "text": "Cancel"},
    {"id": 5, "kind": "number", "value": 3, "min": 0, "max": 255}, {"id": 6, "kind": "checkbox", "value": 1},
    {"id": 7, "kind": "usercontrol"}, {"id": 8, "kind": "text", "text": "/import"},
    {"id": 9, "kind": "static", "text": "Folder"}, {"id": 4, "kind": "iconbutton", "icon": 32731}]},
  "101": {"items": [{"id": 1, "kind": "button"}, {"id": 14, "kind": "listbox"}]},
  "200": {"items": [{"id": 1, "kind": "button"}, {"id": 3, "kind": "button"}, {"id": 5, "kind": "static"}]},
  "201": {"items": [{"id": 1, "kind": "button"}, {"id": 5, "kind": "static"}]},
  "300": {"items": [{"id": "bad"}, {"kind": "button"}, {"id": 1, "kind": "button"}, {"id": 1, "kind": "checkbox"}]}
}})";

// What the handler shares with a test. It is reached through the dialog's user data, so one Log
// serves nested dialogs too. With no react set, each message is answered 0, which leaves a clicked
// dialog open.
struct Log {
  std::vector<std::string> messages;
  std::function<short(short, short, short, DGMessageData)> react;
};

// Records the message before react runs, so messages of a dialog opened from inside react land
// after the one that caused them. An entry reads dialog:message:item; for example s.Click(2) in
// dialog 100 gives "100:4:2". The user data must point to a live Log for the whole modal call.
short Handler(short message, short dialId, short item, DGUserData userData, DGMessageData msgData) {
  Log& log = *reinterpret_cast<Log*>(userData);
  log.messages.push_back(std::to_string(dialId) + ":" + std::to_string(message) + ":" + std::to_string(item));
  return log.react ? log.react(message, dialId, item, msgData) : 0;
}

// Plays the user. The engine calls RunModalDialog once a dialog is up, and the action filed under
// that dialog's id drives the session. The other members keep what the engine reported, for checks
// after the dialog is gone.
class FakeDriver : public FrameworkHost::UIDriver {
public:
  std::map<short, std::function<void(DialogSession&)>> act;
  std::vector<short> closed;
  std::vector<FrameworkHost::FileDialogRequest> fileRequests;
  FrameworkHost::FileDialogAnswer fileAnswer;

  // Returning from here ends the user's part: a dialog still open then is closed with item 0.
  // Nested dialogs re-enter this method while an outer action is still running, so an action must
  // not remove its own entry from the map.
  void RunModalDialog(DialogSession& session) override {
    auto it = act.find(session.GetId());
    if (it != act.end()) it->second(session);
  }
  void DialogClosed(short dialId) override { closed.push_back(dialId); }
  FrameworkHost::FileDialogAnswer AnswerFileDialog(const FrameworkHost::FileDialogRequest& request) override {
    fileRequests.push_back(request);
    return fileAnswer;
  }
};

class Dialog : public ::testing::Test {
protected:
  // The JSON has to be on disk before the module opens. The driver is installed by address and
  // stays owned by the fixture, so TearDown has to uninstall it before driver_ is destroyed.
  void SetUp() override {
    tmp_.Write("dialogs.json", Dialogs);
    module_ = RS::OpenModule(tmp_.Path().c_str());
    ASSERT_NE(module_, InvalidResModule);
    FrameworkHost::InstallUIDriver(&driver_);
  }
  void TearDown() override {
    FrameworkHost::InstallUIDriver(nullptr);
    RS::CloseModule(module_);
  }
  // Blocks until the dialog closes. The result is the item whose click the handler accepted, or 0
  // when no click closed it.
  short Run(short id) { return DGModalDialog(module_, id, Handler, reinterpret_cast<DGUserData>(&log_)); }

  TempFolder tmp_;
  GSResModule module_ = InvalidResModule;
  FakeDriver driver_;
  Log log_;
};

TEST_F(Dialog, MessagesComeInOrderAndTheHandlerDecidesTheClose) {
  Int32 valueOnClose = -1;
  std::string textOnClose;
  log_.react = [&](short message, short dialId, short item, DGMessageData) -> short {
    // The answer to this query is kept as the item's queryAnswer, so item 5 gets 0 and the others
    // 1 to tell them apart in the session.
    if (message == DG_MSG_ITEMQUERY) return item == 5 ? 0 : 1;
    // Items can still be read while the close message is handled. That is the last chance: after
    // Run the same call for item 5 yields 0.
    if (message == DG_MSG_CLOSE) {
      valueOnClose = DGGetItemValLong(dialId, 5);
      textOnClose = DGGetItemText(dialId, 8).ToUtf8();
    }
    return message == DG_MSG_CLICK && item == 1 ? 1 : 0;
  };
  bool afterClose = true;
  driver_.act[100] = [&](DialogSession& s) {
    EXPECT_EQ(s.GetItem(5).queryAnswer, 0);
    EXPECT_EQ(s.GetItem(6).queryAnswer, 1);
    EXPECT_EQ(s.GetItem(4).icon, 32731);
    EXPECT_TRUE(s.SetValue(5, 42));
    EXPECT_TRUE(s.Click(2));  // answered 0: stays open
    EXPECT_TRUE(s.IsOpen());
    EXPECT_TRUE(s.SetText(8, GS::UniString("/other")));
    EXPECT_TRUE(s.Click(1));
    EXPECT_FALSE(s.IsOpen());
    // A click on a closed session is refused and sends no message, so the expected log ends with
    // the close entry.
    afterClose = s.Click(2);
  };
  EXPECT_EQ(Run(100), 1);
  EXPECT_FALSE(afterClose);
  // After the opening message come the queries in id order, then the user's steps: the new value
  // of 5, the click on 2, the new text of 8 and the click on 1. The last entry carries item 1, the
  // item that closed the dialog.
  EXPECT_EQ(log_.messages, (std::vector<std::string>{
                               "100:1:0", "100:10:1", "100:10:2", "100:10:4", "100:10:5", "100:10:6", "100:10:7",
                               "100:10:8", "100:10:9", "100:6:5", "100:4:2", "100:6:8", "100:4:1", "100:3:1"}));
  EXPECT_EQ(valueOnClose, 42);
  EXPECT_EQ(textOnClose, "/other");
  EXPECT_EQ(driver_.closed, (std::vector<short>{100}));
  EXPECT_EQ(DGGetItemValLong(100, 5), 0) << "item operations need the dialog open";
}

TEST_F(Dialog, ClosedWithoutAClickWhenTheUserDoesNothing) {
  EXPECT_EQ(Run(200), 0);
  EXPECT_EQ(log_.messages, (std::vector<std::string>{"200:1:0", "200:10:1", "200:10:3", "200:10:5", "200:3:0"}));
  EXPECT_EQ(driver_.closed, (std::vector<short>{200}));

  // Without a driver the dialog still opens, queries its items and closes with 0, just as with a
  // driver that has no action for it.
  FrameworkHost::InstallUIDriver(nullptr);
  log_.messages.clear();
  EXPECT_EQ(Run(201), 0);
  EXPECT_EQ(log_.messages, (std::vector<std::string>{"201:1:0", "201:10:1", "201:10:5", "201:3:0"}));

  log_.messages.clear();
  EXPECT_EQ(Run(999), 0);
  EXPECT_TRUE(log_.messages.empty()) << "a dialog the module lacks never opens";
}

TEST_F(Dialog, ItemsThatCannotTakeAnActionRefuseIt) {
  log_.react = [](short message, short dialId, short, DGMessageData) -> short {
    // Items are switched off during the opening message, so the state is in place before the
    // driver's action starts.
    if (message == DG_MSG_INIT) {
      DGDisableItem(dialId, 2);
      DGHideItem(dialId, 6);
      DGDisableItem(dialId, 7);
    }
    return 0;
  };
  std::vector<bool> results;
  driver_.act[100] = [&](DialogSession& s) {
    // Nine refusals with different causes: 2 and 7 are disabled, 6 is hidden, 5 and 9 take no
    // click, button 1 takes no value, number field 5 takes no text, 77 does not exist and 1 is not
    // a list.
    results = {s.Click(2),         s.SetValue(6, 1),    s.SetValue(7, 3),  s.Click(5),
               s.Click(9),         s.SetValue(1, 1),    s.SetText(5, GS::UniString("7")),
               s.Click(77),        s.ClickListCell(1, 1, 1)};
    EXPECT_FALSE(s.GetItem(2).enabled);
    EXPECT_FALSE(s.GetItem(6).visible);
    // What is left enabled still works; values keep to what the item holds.
    EXPECT_TRUE(s.SetValue(5, 1000));
    // The value is limited to the item's range: 1000 becomes the max of 255.
    EXPECT_EQ(s.GetItem(5).value, 255);
    // Item 6 was hidden at the start and would go on refusing values until it is shown again.
    DGShowItem(100, 6);
    EXPECT_TRUE(s.SetValue(6, 5));
    // A check box holds 0 or 1, so 5 is stored as 1 and the next click takes it to 0.
    EXPECT_EQ(s.GetItem(6).value, 1);
    EXPECT_TRUE(s.Click(6));
    EXPECT_EQ(s.GetItem(6).value, 0) << "a click toggles a check box";
  };
  Run(100);
  EXPECT_EQ(results, std::vector<bool>(9, false));
  EXPECT_EQ(log_.messages.back(), "100:3:0");
}

TEST_F(Dialog, PickersHoldLongValues) {
  bool onButton = true;
  log_.react = [&](short message, short dialId, short item, DGMessageData) -> short {
    if (message == DG_MSG_INIT) {
      EXPECT_TRUE(FrameworkHost::AttachPicker(dialId, 7, 18));
      // Attaching to a plain button fails. The flag starts as true, so the check after Run also
      // fails if this line was not reached.
      onButton = FrameworkHost::AttachPicker(dialId, 1, 0);
      DGSetItemValLong(dialId, 7, 4);
    }
    // Copies a picked value into number field 5 while the change is being handled, so the driver
    // sees 12 there as soon as SetValue returns.
    if (message == DG_MSG_CHANGE && item == 7) DGSetItemValLong(dialId, 5, DGGetItemValLong(dialId, 7));
    return 0;
  };
  driver_.act[100] = [&](DialogSession& s) {
    EXPECT_EQ(s.GetItem(7).pickerType, 18);
    EXPECT_EQ(s.GetItem(7).value, 4);
    EXPECT_TRUE(s.SetValue(7, 12));
    EXPECT_EQ(s.GetItem(5).value, 12);
  };
  Run(100);
  EXPECT_FALSE(onButton);
  EXPECT_FALSE(FrameworkHost::AttachPicker(100, 7, 0)) << "no dialog open";
}

TEST_F(Dialog, ListBoxRowsCellsAndClicks) {
  std::vector<std::pair<Int32, Int32>> clicks;
  log_.react = [&](short message, short dialId, short item, DGMessageData data) -> short {
    if (message == DG_MSG_INIT) {
      // The column count comes first, as the loop below then sets up columns 1 to 10.
      DGListSetTabFieldCount(dialId, 14, 10);
      for (short t = 1; t <= 10; ++t) DGListSetTabFieldData(dialId, 14, t, 1, 209, DG_IS_CENTER, DG_IS_TRUNCEND, false, true);
      for (const char* name : {"b", "c"}) {
        Int32 row = DGListInsertItem(dialId, 14, DG_LIST_BOTTOM);
        DGListSetTabItemText(dialId, 14, row, 1, GS::UniString(name));
        DGListSetTabItemIcon(dialId, 14, row, 2, DG::Icon(InvalidResModule, 32730));
      }
      // Inserting at row 1 pushes the others down: "b" moves to row 2 and "c" to row 3.
      EXPECT_EQ(DGListInsertItem(dialId, 14, 1), 1);
      DGListSetTabItemText(dialId, 14, 1, 1, GS::UniString("a"));
    }
    if (message == DG_MSG_CLICK && item == 14) {
      // For a list click the message data is the address of a click record. Row and column are
      // copied out during the call.
      const auto* click = reinterpret_cast<const DGListClickData*>(static_cast<intptr_t>(data));
      clicks.push_back({click->row, click->column});
      DGListSetTabItemIcon(dialId, 14, click->row, static_cast<short>(click->column), DG::Icon(InvalidResModule, 32728));
    }
    return 0;
  };
  driver_.act[101] = [&](DialogSession& s) {
    // This is a copy of the item's state, so it has to be fetched again after the click to see the
    // new icon and selection. Its vectors count from 0 while the DG calls count from 1:
    // rows[1].icons[1] is row 2, column 2.
    FrameworkHost::ItemState list = s.GetItem(14);
    ASSERT_EQ(list.rows.size(), 3u);
    EXPECT_EQ(list.tabFieldCount, 10);
    EXPECT_EQ(list.rows[0].texts[0].ToUtf8(), "a");
    EXPECT_EQ(list.rows[2].texts[0].ToUtf8(), "c");
    EXPECT_EQ(list.rows[1].icons[1], 32730);
    EXPECT_EQ(list.rows[0].icons.size(), 10u);

    EXPECT_TRUE(s.ClickListCell(14, 2, 3));
    // Rows run from 1 to 3 and columns from 1 to 10, so row 4, row 0 and column 11 are refused, as
    // is a cell click on a button. None of them reaches the handler; clicks ends up with the pair
    // 2, 3 alone.
    EXPECT_FALSE(s.ClickListCell(14, 4, 1));
    EXPECT_FALSE(s.ClickListCell(14, 0, 1));
    EXPECT_FALSE(s.ClickListCell(14, 1, 11));
    EXPECT_FALSE(s.ClickListCell(1, 1, 1));
    list = s.GetItem(14);
    EXPECT_EQ(list.rows[1].icons[2], 32728);
    EXPECT_TRUE(list.rows[1].selected);
    EXPECT_EQ(DGListGetSelected(101, 14), 2);
    DGListDeselectItem(101, 14, 2);
    EXPECT_EQ(DGListGetSelected(101, 14), 0);
    DGListDeleteItem(101, 14, 1);
    EXPECT_EQ(DGListGetTabItemText(101, 14, 1, 1).ToUtf8(), "b");
    // Row -1 removes all rows.
    DGListDeleteItem(101, 14, -1);
    EXPECT_EQ(DGListGetItemCount(101, 14), 0);
  };
  Run(101);
  EXPECT_EQ(clicks, (std::vector<std::pair<Int32, Int32>>{{2, 3}}));
}

TEST_F(Dialog, NestedDialogsKeepTheirOwnItems) {
  log_.react = [this](short message, short dialId, short item, DGMessageData) -> short {
    if (message == DG_MSG_INIT) DGSetItemText(dialId, 5, GS::UniString(dialId == 200 ? "outer" : "inner"));
    if (dialId == 200 && message == DG_MSG_CLICK && item == 3) {
      // The inner dialog runs to its end inside the outer one's click handler. Both have an item
      // 5, and the outer text must survive the inner one.
      EXPECT_EQ(Run(201), 1);
      EXPECT_EQ(DGGetItemText(200, 5).ToUtf8(), "outer");
    }
    return message == DG_MSG_CLICK && item == 1 ? 1 : 0;
  };
  std::string innerText;
  driver_.act[200] = [](DialogSession& s) { s.Click(3); s.Click(1); };
  driver_.act[201] = [&](DialogSession& s) {
    innerText = s.GetItem(5).text.ToUtf8();
    s.Click(1);
  };
  EXPECT_EQ(Run(200), 1);
  EXPECT_EQ(innerText, "inner");
  // The inner dialog finishes before the outer click returns, so 201 is reported closed ahead of
  // 200.
  EXPECT_EQ(driver_.closed, (std::vector<short>{201, 200}));
}

TEST_F(Dialog, MalformedItemEntriesAreLeftOut) {
  driver_.act[300] = [](DialogSession& s) {
    // The first usable entry for an id wins, so item 1 stays a button and the later check box is
    // dropped.
    EXPECT_EQ(s.GetItemIds(), (std::vector<short>{1}));
    EXPECT_EQ(s.GetItem(1).kind, "button");
  };
  Run(300);
}

TEST_F(Dialog, FileDialogsAskTheDriver) {
  DG::FileDialog open(DG::FileDialog::OpenFile);
  UInt32 filter = open.AddFilter(FTM::UnknownType, 1);
  open.SetFilterText(filter, GS::UniString("*.zip"));
  driver_.fileAnswer.confirmed = true;
  driver_.fileAnswer.files = {tmp_.Location("a.zip"), tmp_.Location("b.zip")};
  ASSERT_TRUE(open.Invoke());
  // The driver offers two files, but this dialog was opened for a single one and keeps the first;
  // index 1 then gives an empty location.
  EXPECT_EQ(open.GetSelectionCount(), 1u);
  EXPECT_EQ(open.GetSelectedFile(0), tmp_.Location("a.zip"));
  EXPECT_TRUE(open.GetSelectedFile(1).IsEmpty());
  ASSERT_EQ(driver_.fileRequests.size(), 1u);
  EXPECT_EQ(driver_.fileRequests[0].type, 0);
  EXPECT_EQ(driver_.fileRequests[0].filterTexts[0].ToUtf8(), "*.zip");

  DG::FileDialog folder(DG::FileDialog::OpenFolder);
  ASSERT_TRUE(folder.Invoke());  // files only: no folder
  EXPECT_TRUE(folder.GetFolder().IsEmpty());
  EXPECT_EQ(folder.GetSelectionCount(), 2u);
  driver_.fileAnswer.folder = tmp_.Location();
  ASSERT_TRUE(folder.Invoke());
  EXPECT_EQ(folder.GetFolder(), tmp_.Location());

  // Cancelling also drops the earlier selection, so a stale a.zip cannot be taken for a new
  // choice.
  driver_.fileAnswer.confirmed = false;
  EXPECT_FALSE(open.Invoke());
  EXPECT_TRUE(open.GetSelectedFile(0).IsEmpty());
  FrameworkHost::InstallUIDriver(nullptr);
  driver_.fileAnswer.confirmed = true;
  EXPECT_FALSE(folder.Invoke()) << "no user: cancelled";
  EXPECT_TRUE(folder.GetFolder().IsEmpty());
}

}  // namespace
