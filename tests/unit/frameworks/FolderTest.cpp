// IO::Folder, IO::FileSystem and IO::TreeEnumerator on real folders.
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>
#include <gtest/gtest.h>
#include "FrameworkHost/Services.hpp"
#include "InputOutput/InputOutput.hpp"
#include "TempFolder.hpp"

namespace {

// Each test gets its own temporary folder and works on it through the file layer, while tmp_
// checks the result on disk by another route.
class Folders : public ::testing::Test {
protected:
  // Faults, special locations and strict moves are separate settings that outlive a test, so all
  // three are put back here.
  void TearDown() override {
    FrameworkHost::ResetFaults();
    FrameworkHost::ClearSpecialLocations();
    FrameworkHost::SetStrictMove(false);
  }
  // The target is stored as given and need not exist, which is how the tests make dangling links.
  // A failed assertion here ends this helper but not the calling test.
  void Link(const std::string& target, const std::string& relative) const {
    ASSERT_EQ(::symlink(target.c_str(), tmp_.Path(relative).c_str()), 0);
  }
  TempFolder tmp_;
};

TEST_F(Folders, DeleteRemovesContentButNeverFollowsALinkOutOfIt) {
  tmp_.MakeFolder("outside/inner");
  tmp_.Write("outside/keep.txt", "keep");
  tmp_.Write("outside/inner/keep2.txt", "keep");
  tmp_.MakeFolder("import/Proj/3D-modell/3ds");
  tmp_.Write("import/Proj/3D-modell/3ds/Veg.3ds", "v");
  // Links to a folder, to a file and to nothing sit inside the tree to be deleted. Following the
  // first would empty "outside", which the two reads further down would show.
  Link(tmp_.Path("outside"), "import/Proj/3D-modell/to-outside");
  Link(tmp_.Path("outside/keep.txt"), "import/Proj/file-link");
  Link(tmp_.Path("nowhere"), "import/Proj/dangling");
  Link(tmp_.Path("outside"), "import/LinkedProj");

  IO::Folder import(tmp_.Location("import"));
  ASSERT_EQ(import.GetStatus(), NoError);
  ASSERT_EQ(import.Delete(IO::Name("Proj"), IO::Folder::Normal, IO::Folder::Mask), NoError);
  EXPECT_FALSE(tmp_.Exists("import/Proj"));

  // A link entry itself is unlinked; what it points at stays.
  ASSERT_EQ(import.Delete(IO::Name("LinkedProj")), NoError);
  EXPECT_FALSE(tmp_.Exists("import/LinkedProj"));

  EXPECT_EQ(tmp_.Read("outside/keep.txt"), "keep");
  EXPECT_EQ(tmp_.Read("outside/inner/keep2.txt"), "keep");

  // Proj was removed above, so a second delete finds no entry.
  EXPECT_EQ(import.Delete(IO::Name("Proj")), IO::EntryNotFound);
  // This name would lead to the parent of the import folder, so it is refused as a name before
  // anything is removed.
  EXPECT_EQ(import.Delete(IO::Name("..")), IO::IllegalLocalName);

  tmp_.MakeFolder("import/Locked");
  FrameworkHost::FailFolderDelete("Locked", IO::FolderAccessDenied);
  EXPECT_EQ(import.Delete(IO::Name("Locked")), IO::FolderAccessDenied);
  EXPECT_TRUE(tmp_.Exists("import/Locked"));

  EXPECT_NE(IO::fileSystem.Delete(IO::Location(GS::UniString("/"))), NoError);
}

TEST_F(Folders, EnumerateStopsWhenTheCallbackSaysSo) {
  for (const char* name : {"c.jpg", "a.txt", "b"}) tmp_.Write(name, "x");
  tmp_.MakeFolder("sub");
  tmp_.Write("sub/deep.txt", "x");
  IO::Folder folder(tmp_.Location());
  // The callback's state. It travels through the void pointer because the lambda captures nothing.
  // A stopAfter of 100 is beyond the four entries, so the first pass runs to the end.
  struct Seen {
    std::vector<std::string> names;
    std::vector<bool> folders;
    std::size_t stopAfter;
  } seen{{}, {}, 100};
  auto record = [](const IO::Folder&, const IO::Name& name, bool isFolder, void* data) {
    auto* s = static_cast<Seen*>(data);
    s->names.push_back(name.ToString().ToUtf8());
    s->folders.push_back(isFolder);
    // Returning false ends the enumeration. With stopAfter at 2 the second entry is recorded first
    // and then gives 2 < 2, so two names are seen.
    return s->names.size() < s->stopAfter;
  };
  ASSERT_EQ(folder.Enumerate(record, &seen), NoError);
  // The names come back sorted, not in the order they were written, and sub/deep.txt is absent
  // because subfolders are not entered.
  EXPECT_EQ(seen.names, (std::vector<std::string>{"a.txt", "b", "c.jpg", "sub"}));
  EXPECT_EQ(seen.folders, (std::vector<bool>{false, false, false, true}));

  seen = Seen{{}, {}, 2};
  // Stopping early is a normal end and not an error.
  ASSERT_EQ(folder.Enumerate(record, &seen), NoError);
  EXPECT_EQ(seen.names.size(), 2u);

  // The fault strikes before the first callback. The state is reset below so that names from the
  // previous pass cannot hide a stray call.
  FrameworkHost::FailEnumerate(tmp_.Path(), IO::FolderAccessDenied);
  seen = Seen{{}, {}, 100};
  EXPECT_EQ(folder.Enumerate(record, &seen), IO::FolderAccessDenied);
  EXPECT_TRUE(seen.names.empty());

  IO::Folder missing(tmp_.Location("missing"));
  EXPECT_NE(missing.GetStatus(), NoError);
  EXPECT_NE(missing.Enumerate(record, &seen), NoError);
  IO::Folder aFile(tmp_.Location("a.txt"));
  EXPECT_NE(aFile.GetStatus(), NoError) << "a file is not a folder";
}

// Turns the enumerator's three callbacks into one list of texts, so a test can check kind, name
// and order together. The base constructors are inherited, so it is built from a folder like the
// enumerator itself.
class Recorder : public IO::TreeEnumerator {
public:
  using IO::TreeEnumerator::TreeEnumerator;
  GSErrCode FileFound(const IO::Name& name) override { return Note("file ", name); }
  GSErrCode FolderFound(const IO::Name& name) override { return Note("folder ", name); }
  GSErrCode LinkFound(const IO::Name& name) override { return Note("link ", name); }
  std::vector<std::string> seen;
  std::string stopAt;

private:
  // The entry is recorded before the comparison, so the one that stops the walk is also in the
  // list. Each text starts with its kind, so a stopAt that was not set matches nothing. The code
  // returned here is the one Do hands back.
  GSErrCode Note(const char* kind, const IO::Name& name) {
    seen.push_back(kind + name.ToString().ToUtf8());
    return seen.back() == stopAt ? static_cast<GSErrCode>(0x81010400) : NoError;
  }
};

TEST_F(Folders, TreeEnumeratorVisitsDirectEntriesOnly) {
  tmp_.MakeFolder("A/inner");
  tmp_.MakeFolder("b");
  tmp_.Write("A/inner/Terreng.3ds", "x");
  tmp_.Write("A/nested.txt", "x");
  tmp_.Write("Terreng.3ds", "x");
  Link(tmp_.Path("A"), "c-link");

  Recorder all{IO::Folder(tmp_.Location())};
  ASSERT_EQ(all.Do(), NoError);
  // The order is by character code, with capitals ahead of small letters: "Terreng.3ds" comes
  // before "b". Folders and files are mixed, the link to a folder counts as a link, and nothing
  // inside A is reported.
  EXPECT_EQ(all.seen, (std::vector<std::string>{"folder A", "file Terreng.3ds", "folder b", "link c-link"}));

  Recorder stopping{IO::Folder(tmp_.Location())};
  stopping.stopAt = "file Terreng.3ds";
  EXPECT_EQ(stopping.Do(), static_cast<GSErrCode>(0x81010400));
  EXPECT_EQ(stopping.seen.size(), 2u);

  Recorder missing{IO::Folder(tmp_.Location("none"))};
  EXPECT_NE(missing.Do(), NoError);
  EXPECT_TRUE(missing.seen.empty());
}

TEST_F(Folders, FileSystemOperations) {
  IO::Location docs = tmp_.Location("docs");
  // A special location can be registered before its folder exists; the folder is created further
  // down.
  FrameworkHost::SetSpecialLocation(IO::FileSystem::CommonDocuments, docs);
  IO::Location got;
  ASSERT_EQ(IO::fileSystem.GetSpecialLocation(IO::FileSystem::CommonDocuments, &got), NoError);
  EXPECT_EQ(got, docs);
  EXPECT_EQ(IO::fileSystem.GetSpecialLocation(IO::FileSystem::UserDocumentsRoot, &got), IO::UnknownSpecialLocation);

  ASSERT_EQ(IO::fileSystem.CreateFolder(docs), NoError);
  tmp_.Write("docs/inside.txt", "x");
  EXPECT_EQ(IO::fileSystem.CreateFolder(docs, IO::FileSystem::Mask), NoError) << "an existing folder answers 0";
  EXPECT_EQ(tmp_.Read("docs/inside.txt"), "x");
  // A file in the way is an error, unlike an existing folder. The next line shows that missing
  // parents are not created either.
  EXPECT_NE(IO::fileSystem.CreateFolder(tmp_.Location("docs/inside.txt")), NoError);
  EXPECT_NE(IO::fileSystem.CreateFolder(tmp_.Location("no/such/parent")), NoError);

  IO::Folder folder(docs);
  EXPECT_TRUE(folder.IsWriteable());
  EXPECT_EQ(folder.CreateFolder(IO::Name("Tolvane")), NoError);
  EXPECT_EQ(folder.CreateFolder(IO::Name("Tolvane")), NoError);
  EXPECT_TRUE(folder.Contains(IO::Name("Tolvane")));

  ASSERT_EQ(IO::fileSystem.Move(tmp_.Location("docs/inside.txt"), tmp_.Location("docs/moved.jpg")), NoError);
  EXPECT_FALSE(tmp_.Exists("docs/inside.txt"));
  EXPECT_EQ(tmp_.Read("docs/moved.jpg"), "x");
  EXPECT_EQ(IO::fileSystem.Move(tmp_.Location("docs/none"), tmp_.Location("docs/x")), IO::SourceNotFound);

  ASSERT_EQ(IO::fileSystem.Copy(tmp_.Location("docs/moved.jpg"), tmp_.Location("copy.jpg")), NoError);
  EXPECT_EQ(tmp_.Read("copy.jpg"), "x");
  EXPECT_TRUE(IO::fileSystem.IsFile(tmp_.Location("copy.jpg")));
  EXPECT_TRUE(IO::fileSystem.IsFolder(docs));
  // The folder still holds moved.jpg and Tolvane, so this delete has to remove its content as
  // well.
  ASSERT_EQ(IO::fileSystem.Delete(docs), NoError);
  EXPECT_FALSE(IO::fileSystem.Exists(docs));
}

// A host's Move need not replace an existing target: the strict mode refuses
// every one (file, link, folder) and leaves both entries as they were.
TEST_F(Folders, StrictMoveRefusesAnExistingTarget) {
  tmp_.Write("a.txt", "a");
  tmp_.Write("b.txt", "b");
  tmp_.MakeFolder("folder");
  std::filesystem::create_symlink(tmp_.Path("nowhere"), tmp_.Path("link"));
  FrameworkHost::SetStrictMove(true);
  for (const char* target : {"b.txt", "folder", "link"})
    EXPECT_EQ(IO::fileSystem.Move(tmp_.Location("a.txt"), tmp_.Location(target)), IO::TargetExists) << target;
  EXPECT_EQ(tmp_.Read("a.txt"), "a");
  EXPECT_EQ(tmp_.Read("b.txt"), "b");
  EXPECT_TRUE(IO::fileSystem.IsLink(tmp_.Location("link")));
  // A free target still works in strict mode; the check is on the target alone.
  EXPECT_EQ(IO::fileSystem.Move(tmp_.Location("a.txt"), tmp_.Location("c.txt")), NoError);
  EXPECT_EQ(tmp_.Read("c.txt"), "a");

  FrameworkHost::SetStrictMove(false);
  // Outside strict mode the same call replaces the target: b.txt loses its "b" and holds "a".
  EXPECT_EQ(IO::fileSystem.Move(tmp_.Location("c.txt"), tmp_.Location("b.txt")), NoError);
  EXPECT_EQ(tmp_.Read("b.txt"), "a");
  EXPECT_FALSE(tmp_.Exists("c.txt"));

  // The fault is tied to the destination path. A failed move must leave the source in place and
  // create no target.
  FrameworkHost::FailMove(tmp_.Path("d.txt"), IO::MoveError);
  EXPECT_EQ(IO::fileSystem.Move(tmp_.Location("b.txt"), tmp_.Location("d.txt")), IO::MoveError);
  EXPECT_EQ(tmp_.Read("b.txt"), "a");
  EXPECT_FALSE(tmp_.Exists("d.txt"));
  FrameworkHost::ResetFaults();

  EXPECT_FALSE(IO::fileSystem.IsLink(tmp_.Location("b.txt")));
  EXPECT_FALSE(IO::fileSystem.IsLink(tmp_.Location("folder")));
  // The link points at nothing, so the answer is true because the entry itself is looked at.
  EXPECT_TRUE(IO::fileSystem.Exists(tmp_.Location("link"))) << "Exists does not follow the link";
}

// A plain test without the fixture, so no TearDown clears the faults; it has to call ResetFaults
// itself.
TEST(FileLayer, InitAndEndFailuresAreInjectable) {
  EXPECT_EQ(IO::Init(true, GS::UniString(), 1), NoError);
  EXPECT_EQ(IO::End(), NoError);
  // Both failures are set up front and stay apart: Init answers its own code, and End answers the
  // other even though Init failed.
  FrameworkHost::SetIOInitFailure(static_cast<GSErrCode>(0x81010300));
  FrameworkHost::SetIOEndFailure(static_cast<GSErrCode>(0x81010301));
  EXPECT_EQ(IO::Init(true, GS::UniString(), 1), static_cast<GSErrCode>(0x81010300));
  EXPECT_EQ(IO::End(), static_cast<GSErrCode>(0x81010301));
  FrameworkHost::ResetFaults();
  EXPECT_EQ(IO::Init(true, GS::UniString(), 1), NoError);
}

}  // namespace
