// Resource modules, file types and pictures.
#include <string>
#include <gtest/gtest.h>
#include "FTM/FileTypeManager.hpp"
#include "GX/GXImage.hpp"
#include "RS/RS.hpp"
#include "TempFolder.hpp"

namespace {

TEST(Resources, LookupsInAMergedModule) {
  TempFolder tmp;
  // The two JSON files are merged into one module. Both define string 32511, and the one from
  // b-more.json must win. The text file lies beside them to show that it does not stop the module
  // from opening.
  tmp.Write("a-strings.json", R"({"strings": {"32501": "Import map", "32511": "old prompt"},
                                  "stringLists": {"32000": ["Tolvane", "Map import"], "32538": ["x", 5]}})");
  tmp.Write("b-more.json", R"({"strings": {"32511": "Imports a map delivery"},
                               "icons": {"32728": "icons/present.png"}, "dialogs": {"32504": {"items": []}}})");
  tmp.Write("notes.txt", "not a table");
  GSResModule module = RS::OpenModule(tmp.Path().c_str());
  ASSERT_NE(module, InvalidResModule);

  GS::UniString text;
  // Indexes start at 1, so 0 and 3 both fall outside the two entries of list 32000. The second
  // entry of 32538 is the number 5, which counts as not found and is not turned into text.
  const struct { Int32 list, index; bool found; const char* text; } items[] = {
      {32000, 1, true, "Tolvane"}, {32000, 2, true, "Map import"}, {32000, 0, false, ""},
      {32000, 3, false, ""},       {32538, 2, false, ""},          {32001, 1, false, ""},
  };
  for (const auto& c : items) {
    EXPECT_EQ(RSGetIndString(&text, c.list, c.index, module), c.found) << c.list << "/" << c.index;
    // The same text object serves all cases, so a miss has to empty it: index 0 comes right after
    // "Map import" was read.
    EXPECT_EQ(text.ToUtf8(), c.text);
  }
  ASSERT_TRUE(RSGetString(&text, 32511, module));
  EXPECT_EQ(text.ToUtf8(), "Imports a map delivery") << "a later file wins";
  EXPECT_FALSE(RSGetString(&text, 32599, module));

  // Room for four characters and the terminator, so "Map import" is cut to "Map " and the call
  // still reports success.
  char small[5];
  ASSERT_TRUE(RSGetIndString(small, sizeof small, 32000, 2, module));
  EXPECT_STREQ(small, "Map ");

  EXPECT_TRUE(RS::HasDialog(module, 32504));
  EXPECT_FALSE(RS::HasDialog(module, 32524));
  // No file icons/present.png is written in this test; both icon calls go by the table entry, and
  // the path is built from the module folder.
  EXPECT_TRUE(RS::HasIcon(module, 32728));
  EXPECT_EQ(RS::GetIconFile(module, 32728), tmp.Path() + "/icons/present.png");
  EXPECT_EQ(RS::GetModuleFolder(module), tmp.Path());

  RS::CloseModule(module);
  // Repeats a lookup that worked before CloseModule, so the failure can only come from the
  // closing.
  EXPECT_FALSE(RSGetIndString(&text, 32000, 1, module));
  EXPECT_FALSE(RSGetIndString(&text, 32000, 1, InvalidResModule));
}

TEST(Resources, UnreadableModulesDoNotOpen) {
  TempFolder tmp;
  EXPECT_EQ(RS::OpenModule(tmp.Path("missing").c_str()), InvalidResModule);
  EXPECT_EQ(RS::OpenModule(nullptr), InvalidResModule);
  // The folder exists this time, but its only table stops in the middle of an object, and that
  // must keep the module from opening.
  tmp.Write("broken.json", "{\"strings\": {\"1\": ");
  EXPECT_EQ(RS::OpenModule(tmp.Path().c_str()), InvalidResModule);
}

// Fills in the extension alone. The result serves as a search pattern, as a type to add and, with
// "", as a blank for GetType to fill.
FTM::FileType ByExtension(const char* ext) { return FTM::FileType(nullptr, ext, 0u, 0u, 0, nullptr, nullptr, true); }

TEST(FileTypes, HostTypesAndAnAddOnManager) {
  // SearchForType turns the pattern into an ID and GetMimeType turns the ID into text. Case does
  // not matter, and jpg and jpeg share one ID.
  EXPECT_EQ(FTM::FileTypeManager::GetMimeType(FTM::FileTypeManager::SearchForType(ByExtension("png"))), "image/png");
  EXPECT_EQ(FTM::FileTypeManager::GetMimeType(FTM::FileTypeManager::SearchForType(ByExtension("JPEG"))), "image/jpeg");
  EXPECT_EQ(FTM::FileTypeManager::SearchForType(ByExtension("jpg")),
            FTM::FileTypeManager::SearchForType(ByExtension("jpeg")));
  EXPECT_EQ(FTM::FileTypeManager::SearchForType(ByExtension("zip"), FTM::RootGroup), FTM::UnknownType)
      << "the host leaves zip to the add-on";

  FTM::TypeID zip = FTM::UnknownType;
  {
    // Types added through a manager live as long as it does, hence the inner block. The lookups
    // are static and find them without being given the manager.
    FTM::FileTypeManager own("tolvane_file_manager");
    zip = own.AddType(ByExtension("zip"), FTM::RootGroup);
    EXPECT_NE(zip, FTM::UnknownType);
    EXPECT_EQ(FTM::FileTypeManager::SearchForType(ByExtension("zip")), zip);
    FTM::FileType found = ByExtension("");
    ASSERT_TRUE(FTM::FileTypeManager::GetType(zip, &found));
    EXPECT_EQ(found.GetExtensions(), "zip");
  }
  EXPECT_EQ(FTM::FileTypeManager::SearchForType(ByExtension("zip")), FTM::UnknownType) << "gone with its manager";
  FTM::FileType none = ByExtension("");
  // zip still holds the old ID, so this shows that the ID itself is dead and not merely missing
  // from the search.
  EXPECT_FALSE(FTM::FileTypeManager::GetType(zip, &none));
}

TEST(Images, TypeAndSizeFromTheFirstBytes) {
  TempFolder tmp;
  // Built with its length because the bytes contain zeros. PNG stores sizes with the high byte
  // first: 00 00 01 2C is 300 and 00 00 00 C8 is 200.
  const std::string png("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\x01\x2C\0\0\0\xC8\x08\x02\0\0\0", 29);
  // GIF stores the low byte first, so 40 01 is 0x0140 = 320 and F0 00 is 240.
  const std::string gif("GIF89a\x40\x01\xF0\0\0\0\0", 13);
  // SOI, an APP0 segment, then a baseline frame header of 640 x 480.
  const std::string jpeg("\xFF\xD8\xFF\xE0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0\xFF\xC0\0\x11\x08\x01\xE0\x02\x80\x03", 30);
  // The JPEG frame header gives the height (01 E0 = 480) before the width (02 80 = 640). Twelve
  // bytes of it end inside the APP0 segment, so the type is known but the size stays 0. In
  // text.png the content decides, not the extension.
  const struct { const char* name; std::string bytes; const char* mime; UInt32 width, height; } cases[] = {
      {"p.png", png, "image/png", 300, 200},
      {"g.gif", gif, "image/gif", 320, 240},
      {"j.jpg", jpeg, "image/jpeg", 640, 480},
      {"cut.jpg", jpeg.substr(0, 12), "image/jpeg", 0, 0},
      {"text.png", "not a picture", "", 0, 0},
  };
  for (const auto& c : cases) {
    tmp.Write(c.name, c.bytes);
    GX::Image image(tmp.Location(c.name));
    EXPECT_EQ(FTM::FileTypeManager::GetMimeType(image.GetImageTypeID()), c.mime) << c.name;
    // Validity follows the recognised type and not the size: cut.jpg is valid at 0 x 0.
    EXPECT_EQ(image.IsValid(), c.mime[0] != '\0');
    EXPECT_EQ(image.GetWidth(), c.width) << c.name;
    EXPECT_EQ(image.GetHeight(), c.height) << c.name;
  }
  EXPECT_FALSE(GX::Image(tmp.Location("missing.png")).IsValid());
}

}  // namespace
