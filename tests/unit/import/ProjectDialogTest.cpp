// The project selection dialog and the three notices around it, run through
// their handlers in the simulated host's dialog manager: the list as the user
// sees it, the cells that react, and the four ways out.
#include <memory>
#include <string>
#include <vector>

#include "ACAPinc.h"
#include "ImportHostSupport.h"
#include "import_folder_scan.h"
#include "mainmenu_importmap.h"
#include "terrain_import_ini.h"

namespace {

using import_test::DialogSession;

// Icon numbers of the list cells in columns 2 to 10: ticked or marked, present but unticked (or
// unmarked), and a file that the project lacks.
constexpr Int32 kTicked = 32728, kUnticked = 32729, kMissing = 32730;

// Stages the project selection dialog over real folders. A test makes its projects, then Show
// loads list_, runs the handler on it and lets the test's function click; afterwards the outcome
// is read from list_, choice_ and selected_. Column 1 is the project's name, column k + 2 the file
// kRowFiles[k] (water, k = 5, is column 7) and column 10 the delete mark.
class ProjectDialog : public import_test::ImportHostTest {
protected:
  void SetUp() override
  {
    // The host's set-up comes first because ImportFolder() below builds on UserDocuments().
    import_test::ImportHostTest::SetUp();
    settings_ = std::make_unique<terrain_import_ini>();
    settings_->user_import_folder = GS::UniString::FromUtf8(ImportFolder());
    settings_->ini_import[0] = true;  // terrain ticked, the base map not
    // The list gets a plain pointer; settings_ is declared before list_ and is therefore destroyed
    // after it.
    list_.settings = settings_.get();
  }

  // Shows the dialog (the list loaded afresh unless `reload` is false); the user acts in `act`.
  void Show(const std::function<void(DialogSession&)>& act, short dialogId = 32501, bool reload = true)
  {
    if (reload)
      list_.load();
    // Cleared so that an answer left by an earlier Show in the same test cannot pass for this
    // dialog's answer.
    choice_ = 0;
    selected_ = 0;
    dialogId_ = dialogId;
    // The handler writes its results through these addresses. A local struct is enough, since the
    // modal call returns after the dialog has closed.
    importmap_dg_data data = {&list_, &dialogId_, &choice_, {&selected_}};
    import_test::TestUser user;
    user.dialogs.push_back(act);
    import_test::UserInPlace inPlace(&user);
    DGModalDialog(ACAPI_GetOwnResModule(), dialogId_, mainmenu_importmap::project_selection_dg_handler,
                  reinterpret_cast<DGUserData>(&data));
    // If the dialog had not opened, the checks inside `act` would not have run at all, so the one
    // expected id is required here. A failure leaves Show but not the calling test.
    ASSERT_EQ(user.opened, std::vector<short>{dialogId});
  }

  // Delete marks in list order, read from the linked rows and not from the cells, so they tell
  // what the dialog left behind for its caller.
  std::vector<bool> Marks() const
  {
    std::vector<bool> marks;
    for (const import_project_entry* row = list_.head; row != nullptr; row = row->next)
      marks.push_back(row->delete_mark);
    return marks;
  }

  // Chosen flags in the same order: with rows a, b and c and the import started on b, the result
  // is {false, true, false}.
  std::vector<bool> Chosen() const
  {
    std::vector<bool> chosen;
    for (const import_project_entry* row = list_.head; row != nullptr; row = row->next)
      chosen.push_back(row->chosen);
    return chosen;
  }

  // Rows and columns count from 1 as in the dialog, the vectors from 0: Icon(d, 2, 7) reads
  // rows[1].icons[6]. at() throws for a cell that does not exist instead of reading past the end.
  static Int32 Icon(DialogSession& d, Int32 row, int column)
  {
    const auto& rows = d.GetItem(14).rows;
    return rows.at(static_cast<std::size_t>(row - 1)).icons.at(static_cast<std::size_t>(column - 1));
  }

  std::unique_ptr<terrain_import_ini> settings_;
  import_folder_scan list_;
  Int32 choice_ = 0;
  short selected_ = 0;
  short dialogId_ = 0;
};

TEST_F(ProjectDialog, OneRowPerProjectWithAnIconPerFileAndTheDeleteMark)
{
  // Made in the order b, a, so the sorted rows checked below are the list's own work.
  MakeProject("b", {0, 7});
  MakeProject("a", {});
  bool seen = false;
  Show([&](DialogSession& d) {
    seen = true;
    const auto list = d.GetItem(14);
    EXPECT_EQ(list.tabFieldCount, 10);
    ASSERT_EQ(list.rows.size(), 2u);
    EXPECT_EQ(list.rows[0].texts[0].ToUtf8(), "a");
    EXPECT_EQ(list.rows[1].texts[0].ToUtf8(), "b");
    // Indexed by column - 1; entry 0 is the name column and is not compared. Project b holds files
    // 0 and 7: terrain in column 2 is ticked by the settings, the base map in column 9 is present
    // but unticked, and columns 3 to 8 have no file.
    const Int32 b[10] = {0, kTicked, kMissing, kMissing, kMissing, kMissing, kMissing, kMissing, kUnticked, kUnticked};
    for (int column = 2; column <= 10; ++column) {
      EXPECT_EQ(Icon(d, 2, column), b[column - 1]) << column;
      EXPECT_EQ(Icon(d, 1, column), column == 10 ? kUnticked : kMissing) << column;
    }
    EXPECT_FALSE(d.GetItem(1).enabled);   // no row selected
    EXPECT_FALSE(d.GetItem(16).enabled);  // nothing marked
    EXPECT_TRUE(d.GetItem(15).enabled);
    EXPECT_TRUE(d.GetItem(2).enabled);
  });
  EXPECT_TRUE(seen);
  EXPECT_EQ(choice_, 0);  // closed without a click
}

TEST_F(ProjectDialog, WithNoProjectsOnlyCancelAndAddDeliveryLeadOut)
{
  Show([&](DialogSession& d) {
    EXPECT_TRUE(d.GetItem(14).rows.empty());
    // Import needs a selected row and Delete a marked one, and an empty list can offer neither.
    // The refused clicks leave the dialog open for the click on 15.
    EXPECT_FALSE(d.Click(1));
    EXPECT_FALSE(d.Click(16));
    EXPECT_TRUE(d.Click(15));
  });
  EXPECT_EQ(choice_, importmap_choice_add_delivery);
}

TEST_F(ProjectDialog, OnlyCellsOfFilesPresentTickAndTheMarkCellMarks)
{
  MakeProject("a", {});
  MakeProject("b", {0, 5});
  Show([&](DialogSession& d) {
    // The houses cell of a project without houses: the row is selected, nothing else.
    ASSERT_TRUE(d.ClickListCell(14, 2, 3));
    EXPECT_EQ(Icon(d, 2, 3), kMissing);
    EXPECT_TRUE(d.GetItem(14).rows[1].selected);
    EXPECT_TRUE(d.GetItem(1).enabled);
    // The row number, counted from 1, is already written while the dialog is open, right after the
    // click.
    EXPECT_EQ(selected_, 2);

    ASSERT_TRUE(d.ClickListCell(14, 2, 2));  // terrain: ticked by the settings
    EXPECT_EQ(Icon(d, 2, 2), kUnticked);
    ASSERT_TRUE(d.ClickListCell(14, 2, 7));  // water: present, not ticked
    EXPECT_EQ(Icon(d, 2, 7), kTicked);

    // The mark cell works for a project without files too. The click also moves the selection from
    // row 2 to row 1, and Delete is enabled only while a mark is set: the second click on the cell
    // takes both back.
    ASSERT_TRUE(d.ClickListCell(14, 1, 10));
    EXPECT_EQ(Icon(d, 1, 10), kTicked);
    EXPECT_TRUE(d.GetItem(16).enabled);
    EXPECT_EQ(selected_, 1);
    EXPECT_FALSE(d.GetItem(14).rows[1].selected);
    ASSERT_TRUE(d.ClickListCell(14, 1, 10));
    EXPECT_EQ(Icon(d, 1, 10), kUnticked);
    EXPECT_FALSE(d.GetItem(16).enabled);
    ASSERT_TRUE(d.ClickListCell(14, 1, 1));  // the name only selects
  });
  // The dialog closed without a button, yet the ticks stay in the rows: terrain went from true to
  // false, water from false to true.
  const import_project_entry* b = list_.head->next;
  EXPECT_FALSE(b->import[0]);
  EXPECT_TRUE(b->import[5]);
  EXPECT_FALSE(b->found[1] || b->import[1]);
  EXPECT_EQ(Marks(), (std::vector<bool>{false, false}));
}

// Import and Cancel drop the delete marks, while Delete, Add delivery and closing without a button
// keep them. Cancel and closing both give choice 0, so the marks are what sets them apart.
TEST_F(ProjectDialog, TheWaysOutAndWhatEachLeavesInTheList)
{
  MakeProject("a", {0});
  MakeProject("b", {0});
  MakeProject("c", {0});
  // A click toggles the mark, so this needs rows that start unmarked, which the load before each
  // case provides.
  const auto markAandC = [](DialogSession& d) {
    ASSERT_TRUE(d.ClickListCell(14, 1, 10));
    ASSERT_TRUE(d.ClickListCell(14, 3, 10));
  };
  const struct {
    const char* name;
    std::function<void(DialogSession&)> leave;
    Int32 choice;
    std::vector<bool> marks;
    std::vector<bool> chosen;
  } cases[] = {
      {"cancel", [](DialogSession& d) { ASSERT_TRUE(d.Click(2)); }, 0, {false, false, false}, {false, false, false}},
      {"delete", [](DialogSession& d) { ASSERT_TRUE(d.Click(16)); }, 3, {true, false, true}, {false, false, false}},
      {"add delivery", [](DialogSession& d) { ASSERT_TRUE(d.Click(15)); }, 2, {true, false, true},
       {false, false, false}},
      {"import row 2",
       [](DialogSession& d) {
         // A click on the name selects the row without changing a tick; with no row selected, item
         // 1 is disabled.
         ASSERT_TRUE(d.ClickListCell(14, 2, 1));
         ASSERT_TRUE(d.Click(1));
       },
       1, {false, false, false}, {false, true, false}},
      {"closed", [](DialogSession&) {}, 0, {true, false, true}, {false, false, false}},
  };
  for (const auto& c : cases) {
    // Loaded here and not inside Show (its last argument is false), because a second load would
    // reset the chosen flag set below and leave nothing for the dialog to clear.
    list_.load();
    list_.head->chosen = true;  // opening clears every chosen flag
    Show(
        [&](DialogSession& d) {
          markAandC(d);
          c.leave(d);
        },
        32501, false);
    EXPECT_EQ(choice_, c.choice) << c.name;
    EXPECT_EQ(Marks(), c.marks) << c.name;
    EXPECT_EQ(Chosen(), c.chosen) << c.name;
  }
}

TEST_F(ProjectDialog, TheNorwegianDialogWorksAlike)
{
  // The Norwegian dialog has its own resource id, 32521 against 32501, but the same item numbers,
  // so the same handler is run on it.
  Language("NOR");
  MakeProject("a", {0});
  Show(
      [&](DialogSession& d) {
        ASSERT_EQ(d.GetItem(14).rows.size(), 1u);
        ASSERT_TRUE(d.ClickListCell(14, 1, 1));
        ASSERT_TRUE(d.Click(1));
      },
      32521);
  EXPECT_EQ(choice_, 1);
  EXPECT_EQ(Chosen(), std::vector<bool>{true});
}

// Runs the notices on the same data struct as the project dialog. The choice goes both ways: it
// brings a value in, such as the count of failures, and takes the answer out. list_ stays empty
// here.
class SmallNotices : public import_test::ImportHostTest {
protected:
  // Shows one of the notices with the command's dialog data; returns the choice.
  Int32 Show(short dialogId, DGDialCallBack handler, const std::function<void(DialogSession&)>& act, Int32 choice)
  {
    short id = dialogId;
    short selected = 0;
    importmap_dg_data data = {&list_, &id, &choice, {&selected}};
    import_test::TestUser user;
    user.dialogs.push_back(act);
    import_test::UserInPlace inPlace(&user);
    DGModalDialog(ACAPI_GetOwnResModule(), dialogId, handler, reinterpret_cast<DGUserData>(&data));
    EXPECT_EQ(user.opened, std::vector<short>{dialogId});
    return choice;
  }
  import_folder_scan list_;
};

TEST_F(SmallNotices, TheDeleteQuestionAnswersOnlyWithItsTwoButtons)
{
  const auto question = mainmenu_importmap::delete_alert_dg_handler;
  // For the two buttons the starting choice is the opposite of the expected answer (0 before 1, 1
  // before 0), so the handler must write it itself.
  EXPECT_EQ(Show(32505, question, [](DialogSession& d) { ASSERT_TRUE(d.Click(1)); }, 0), 1);
  EXPECT_EQ(Show(32505, question, [](DialogSession& d) { ASSERT_TRUE(d.Click(2)); }, 1), 0);
  EXPECT_EQ(Show(32525, question, [](DialogSession&) {}, 0), 0);
}

TEST_F(SmallNotices, TheFailureNoticeShowsTheCountAndTheExistingDeliveryNoticeCloses)
{
  for (short id : {32506, 32526}) {
    // The count comes in through the choice: the 2 passed as last argument is the text expected in
    // item 3.
    Show(id, mainmenu_importmap::delete_error_dg_handler,
         [](DialogSession& d) {
           EXPECT_EQ(d.GetItem(3).text.ToUtf8(), "2");
           ASSERT_TRUE(d.Click(1));
           EXPECT_FALSE(d.IsOpen());
         },
         2);
  }
  for (short id : {32509, 32529})
    Show(id, mainmenu_importmap::import_alert_dg_handler,
         [](DialogSession& d) {
           ASSERT_TRUE(d.Click(1));
           EXPECT_FALSE(d.IsOpen());
         },
         0);
}

// No command opens the origin dialog; the colours dialog has the items that
// its handler writes, so it serves as the stage.
TEST_F(SmallNotices, TheOriginDialogShowsItsValuesAndNoOkOnceTheGlobalObjectIsLoaded)
{
  char name[] = "Sentrum";
  import_project_entry project = {};
  project.name = name;
  double coordinates[2] = {59.9, -10.75};
  // The pass without the object must come first, since the library part written for the second
  // pass stays in the embedded library; Restart() lets the host pick it up.
  for (const bool loaded : {false, true}) {
    if (loaded) {
      import_test::WriteFile(EmbeddedLibrary() + "/Tolvane_Geolocal_Global.gsm",
                             "HOSTSIM LIBRARY PART 1\n{\"name\":\"Tolvane_Geolocal_Global\",\"type\":4}\n");
      Restart();
    }
    short id = 32508;
    // Neither way out gives 7, so a handler that left the choice alone would fail both passes.
    Int32 choice = 7;
    origo_dg_data data = {&project, &id, &choice, coordinates};
    import_test::TestUser user;
    user.dialogs.push_back([&](DialogSession& d) {
      EXPECT_EQ(d.GetItem(3).text.ToUtf8(), "Sentrum");
      // Six decimals, a degree sign and the minus kept; coordinates[0] goes to item 6 and
      // coordinates[1] to item 7.
      EXPECT_EQ(d.GetItem(6).text.ToUtf8(), "59.900000°");
      EXPECT_EQ(d.GetItem(7).text.ToUtf8(), "-10.750000°");
      EXPECT_EQ(d.GetItem(1).enabled, !loaded);
      ASSERT_TRUE(d.Click(loaded ? 2 : 1));
    });
    import_test::UserInPlace inPlace(&user);
    DGModalDialog(ACAPI_GetOwnResModule(), id, mainmenu_importmap::origo_selection_dg_handler,
                  reinterpret_cast<DGUserData>(&data));
    EXPECT_EQ(user.opened, std::vector<short>{32508});
    EXPECT_EQ(choice, loaded ? 0 : 1);
  }
}

}  // namespace
