// The import colours dialog: the import's own copy of the settings shown with
// only the imported rows open, fields and pickers that follow each other, the
// reset from the loaded settings, and the copy as the dialog leaves it.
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

// Every style value of a category, distinct: category k, kind j (pen, fill,
// fill pen, background pen, surface, layer) holds base + 10 * k + j.
void FillStyles(terrain_import_ini& s, short base)
{
  for (int k = 0; k < 7; ++k) {
    short* const kinds[6] = {s.ini_pen, s.ini_fill, s.ini_fillpen, s.ini_bckgrnd, s.ini_surface, s.ini_layer};
    for (int j = 0; j < 6; ++j)
      kinds[j][k] = static_cast<short>(base + 10 * k + j);
  }
  s.customs_2d_pen = static_cast<short>(base + 80);
  s.customs_2d_layer = static_cast<short>(base + 81);
}

class ColoursDialog : public import_test::ImportHostTest {
protected:
  void SetUp() override
  {
    import_test::ImportHostTest::SetUp();
    loaded_ = std::make_unique<terrain_import_ini>();
    copy_ = std::make_unique<terrain_import_ini>();
    FillStyles(*loaded_, 1);
    loaded_->user_import_folder = GS::UniString::FromUtf8(ImportFolder());
    list_.settings = loaded_.get();
    copy_->copy_from(loaded_.get(), true);
    FillStyles(*copy_, 101);
  }

  // Shows 32508 (or 32528) for a chosen project "Sentrum" with these rows included.
  void Show(std::initializer_list<int> included, const std::function<void(DialogSession&)>& act, short id = 32508)
  {
    MakeProject("Sentrum", {0});
    list_.load();
    list_.cursor = list_.head;
    for (int k = 0; k < 7; ++k)
      copy_->ini_import[k] = false;
    copy_->include_customs_2d = false;
    for (int row : included)
      (row == 7 ? copy_->include_customs_2d : copy_->ini_import[row]) = true;
    choice_ = 0;
    short dialogId = id;
    importmap_dg_data data = {&list_, &dialogId, &choice_, {nullptr}};
    data.settings = copy_.get();
    import_test::TestUser user;
    user.dialogs.push_back(act);
    import_test::UserInPlace inPlace(&user);
    DGModalDialog(ACAPI_GetOwnResModule(), id, mainmenu_importmap::import_colors_dg_handler,
                  reinterpret_cast<DGUserData>(&data));
    ASSERT_EQ(user.opened, std::vector<short>{id});
  }

  std::unique_ptr<terrain_import_ini> loaded_;
  std::unique_ptr<terrain_import_ini> copy_;
  import_folder_scan list_;
  Int32 choice_ = 0;
};

// The items of category k's row that follow whether it is imported.
std::vector<short> RowItems(int k)
{
  std::vector<short> items;
  for (short first : {11, 18, 32, 39, 46, 53, 60, 67, 74, 81, 88, 95})
    items.push_back(static_cast<short>(first + k));
  return items;
}

TEST_F(ColoursDialog, OpensWithTheCopyAndOnlyTheImportedRowsOpen)
{
  bool seen = false;
  Show({0, 7}, [&](DialogSession& d) {
    seen = true;
    EXPECT_EQ(d.GetItem(3).text.ToUtf8(), "Sentrum");
    for (int k = 0; k < 7; ++k) {
      const short box = static_cast<short>(25 + k);
      EXPECT_FALSE(d.GetItem(box).enabled) << box;
      EXPECT_EQ(d.GetItem(box).value, k == 0 ? 1 : 0) << box;
      for (short item : RowItems(k))
        EXPECT_EQ(d.GetItem(item).enabled, k == 0) << item;
      // Field and picker of each kind, then the pickers without a field.
      const struct {
        short field, picker;
        Int32 type;
        int kind;
      } columns[] = {{32, 60, 0, 0}, {39, 67, 2, 1}, {46, 74, 0, 2}, {53, 81, 1, 3}, {0, 88, 17, 4}, {0, 95, 18, 5}};
      for (const auto& c : columns) {
        const Int32 value = 101 + 10 * k + c.kind;
        const short picker = static_cast<short>(c.picker + k);
        if (c.field != 0) {
          EXPECT_EQ(d.GetItem(static_cast<short>(c.field + k)).value, value) << c.field + k;
        }
        EXPECT_EQ(d.GetItem(picker).value, value) << picker;
        EXPECT_EQ(d.GetItem(picker).pickerType, c.type) << picker;
      }
    }
    for (short item : {105, 106, 108, 109})
      EXPECT_TRUE(d.GetItem(item).enabled) << item;
    EXPECT_FALSE(d.GetItem(107).enabled);
    EXPECT_EQ(d.GetItem(107).value, 1);
    EXPECT_EQ(d.GetItem(108).value, 181);
    EXPECT_EQ(d.GetItem(109).value, 181);
    EXPECT_EQ(d.GetItem(109).pickerType, 0);
    EXPECT_FALSE(d.GetItem(110).visible);
    EXPECT_EQ(d.GetItem(110).value, 182);
    EXPECT_EQ(d.GetItem(110).pickerType, 18);
    for (short item : d.GetItemIds()) {
      const bool field = (item >= 32 && item <= 59) || item == 108;
      EXPECT_EQ(d.GetItem(item).queryAnswer, field ? 0 : 1) << item;
    }
  });
  EXPECT_TRUE(seen);
}

TEST_F(ColoursDialog, WithoutTheBaseMapItsRowIsClosedToo)
{
  Show({3}, [&](DialogSession& d) {
    for (short item : {105, 106, 108, 109, 110})
      EXPECT_FALSE(d.GetItem(item).enabled) << item;
    for (short item : RowItems(3))
      EXPECT_TRUE(d.GetItem(item).enabled) << item;
  });
}

TEST_F(ColoursDialog, EachFieldAndItsPickerFollowEachOther)
{
  Show({0, 1, 2, 3, 4, 5, 6, 7}, [&](DialogSession& d) {
    const struct {
      short changed, twin;
      Int32 value;
    } changes[] = {{32, 60, 7}, {60, 32, 12}, {45, 73, 3}, {74, 46, 9}, {59, 87, 4}, {81, 53, 2}, {108, 109, 5},
                   {109, 108, 6}};
    for (const auto& c : changes) {
      ASSERT_TRUE(d.SetValue(c.changed, c.value)) << c.changed;
      EXPECT_EQ(d.GetItem(c.twin).value, c.value) << c.changed;
    }
    const Int32 surface = d.GetItem(88).value;
    ASSERT_TRUE(d.SetValue(95, 3));  // a layer picker has no twin
    EXPECT_EQ(d.GetItem(88).value, surface);
    ASSERT_TRUE(d.Click(1));
  });
  EXPECT_EQ(choice_, 1);
  EXPECT_EQ(copy_->ini_pen[0], 12);
  EXPECT_EQ(copy_->ini_fill[6], 3);
  EXPECT_EQ(copy_->ini_fillpen[0], 9);
  EXPECT_EQ(copy_->ini_bckgrnd[6], 4);
  EXPECT_EQ(copy_->ini_bckgrnd[0], 2);
  EXPECT_EQ(copy_->customs_2d_pen, 6);
  EXPECT_EQ(copy_->ini_layer[0], 3);
}

TEST_F(ColoursDialog, ResetTakesTheLoadedValuesOfTheImportedCategoriesOnly)
{
  Show({1, 7}, [&](DialogSession& d) {
    ASSERT_TRUE(d.SetValue(33, 55));  // houses' pen
    ASSERT_TRUE(d.Click(4));
    EXPECT_TRUE(d.IsOpen());
    EXPECT_EQ(d.GetItem(33).value, 11);   // the loaded houses' pen
    EXPECT_EQ(d.GetItem(61).value, 11);
    EXPECT_EQ(d.GetItem(34).value, 121);  // roads are not imported: the copy's
    EXPECT_EQ(d.GetItem(108).value, 81);
    EXPECT_EQ(d.GetItem(110).value, 82);
    EXPECT_FALSE(d.GetItem(110).visible);
    EXPECT_FALSE(d.GetItem(34).enabled);
    ASSERT_TRUE(d.Click(1));
  });
  EXPECT_EQ(copy_->ini_pen[1], 11);
  EXPECT_EQ(copy_->ini_surface[1], 15);
  EXPECT_EQ(copy_->ini_pen[2], 121);
  EXPECT_EQ(copy_->customs_2d_layer, 82);
  EXPECT_TRUE(copy_->ini_import[1]);  // the flags are not read back
  EXPECT_FALSE(copy_->ini_import[2]);
}

TEST_F(ColoursDialog, LeavingReadsEveryValueBackAndCancelSaysSo)
{
  Show(
      {0, 7},
      [&](DialogSession& d) {
        ASSERT_TRUE(d.SetValue(32, 17));
        // The hidden base map layer is read back too, whatever set it.
        DGSetItemValLong(d.GetId(), 110, 9);
        ASSERT_TRUE(d.Click(2));
      },
      32528);
  EXPECT_EQ(choice_, 0);
  EXPECT_EQ(copy_->ini_pen[0], 17);
  EXPECT_EQ(copy_->customs_2d_layer, 9);
  EXPECT_EQ(copy_->ini_fill[0], 102);
}

}  // namespace
