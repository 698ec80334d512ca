// GetEmbeddedLocation in both of its modes, with the host's library list.
#include <filesystem>
#include <memory>
#include "GdlTestHost.h"
#include "embedded.h"

using namespace gdl_test;

namespace {

// Get calls the function under test and takes over its result, Fault makes chosen host calls fail,
// and UserLibraries asks the host for the folder that the expected paths start from.
class EmbeddedTest : public GdlHostTest {
protected:
  GSErrCode Get(bool inEmbedded, std::unique_ptr<IO::Location>& location)
  {
    // Get hands this pointer to a unique_ptr whatever the outcome, so the function must set it on
    // failure too; otherwise the address 1 would be deleted as a location.
    IO::Location* raw = reinterpret_cast<IO::Location*>(0x1);   // must be replaced
    const GSErrCode err = GetEmbeddedLocation(raw, inEmbedded);
    location.reset(raw);
    return err;
  }

  void Fault(const std::string& spec)
  {
    std::string error;
    // ASSERT needs a function returning void and leaves only this helper, not the test that called
    // it.
    ASSERT_TRUE(Faults().Parse(spec, &error)) << error;
  }

  // The host's folder for libraries of the user (special folder 6).
  std::string UserLibraries()
  {
    API_SpecFolderID id = API_UserLibrariesFolderID;
    IO::Location folder;
    // EXPECT and not ASSERT, since this function returns a value.
    EXPECT_EQ(ACAPI_Environment(APIEnv_GetSpecFolderID, &id, &folder), NoError);
    return folder.ToPath();
  }
};

TEST_F(EmbeddedTest, TheFolderInTheEmbeddedLibraryIsMadeWhenMissingAndKeptWhenThere)
{
  // The first call proves that the folder gets made only if it was not there before.
  ASSERT_FALSE(tolvane_test::Exists(LibraryFolder()));
  std::unique_ptr<IO::Location> first;
  ASSERT_EQ(Get(true, first), NoError);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->ToPath(), LibraryFolder());
  EXPECT_TRUE(std::filesystem::is_directory(LibraryFolder()));

  // A marker file: if the second call emptied or replaced the folder, its content would be lost.
  tolvane_test::WriteFile(LibraryFolder() + "/Tolvane_XYZ.gsm", "kept");
  std::unique_ptr<IO::Location> again;
  ASSERT_EQ(Get(true, again), NoError);
  // Compares values, because the two calls hand back two separate objects that are each freed on
  // their own.
  EXPECT_EQ(*again, *first);
  EXPECT_EQ(tolvane_test::ReadFile(LibraryFolder() + "/Tolvane_XYZ.gsm"), "kept");
}

TEST_F(EmbeddedTest, AnUnreadableListOrABadIndexGivesNoLocation)
{
  // A library list that cannot be read stops both modes. The index faults are tried in the
  // embedded mode, with one index too high and one negative, and the folder fault in the host
  // mode.
  const struct {
    const char* fault;
    bool inEmbedded;
    GSErrCode expected;
  } cases[] = {
      {"glib=APIERR_NOLIB", true, APIERR_NOLIB},
      {"glib=APIERR_NOLIB", false, APIERR_NOLIB},
      {"glib-embedded-index=7", true, APIERR_BADINDEX},
      {"glib-embedded-index=-1", true, APIERR_BADINDEX},
      {"gspf=APIERR_GENERAL", false, APIERR_GENERAL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    // Removes the fault of the previous case, so that each code comes from its own fault alone.
    Faults().ClearAll();
    Fault(c.fault);
    std::unique_ptr<IO::Location> location;
    EXPECT_EQ(Get(c.inEmbedded, location), c.expected);
    EXPECT_EQ(location, nullptr);
  }
}

TEST_F(EmbeddedTest, TheHostFolderIsAddedToTheLibraryListOnce)
{
  // Remembered so that the checks hold whatever number of libraries the project starts with.
  const std::size_t before = Project().libraries.size();
  std::unique_ptr<IO::Location> location;
  ASSERT_EQ(Get(false, location), NoError);
  ASSERT_NE(location, nullptr);
  const std::string folder = UserLibraries() + "/TOLVANE Library";
  EXPECT_EQ(location->ToPath(), folder);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // Has to be an ASSERT, because back() below is undefined on an empty list.
  ASSERT_EQ(Project().libraries.size(), before + 1);
  EXPECT_EQ(Project().libraries.back().path, folder);
  EXPECT_EQ(Project().libraries.back().name, "TOLVANE Library");

  // Already listed: the list stays as it is, even when the host would refuse it.
  Fault("slib=APIERR_GENERAL");
  std::unique_ptr<IO::Location> again;
  ASSERT_EQ(Get(false, again), NoError);
  EXPECT_EQ(*again, *location);
  EXPECT_EQ(Project().libraries.size(), before + 1);
}

TEST_F(EmbeddedTest, AHostFolderThatCannotBeMadeGivesTheGeneralError)
{
  // A file where the folder should be.
  std::filesystem::create_directories(UserLibraries());
  // The name is taken by a plain file, so no directory can be made there. The caller must get
  // APIERR_GENERAL and a null location, not a path to the file.
  tolvane_test::WriteFile(UserLibraries() + "/TOLVANE Library", "not a folder");
  std::unique_ptr<IO::Location> location;
  EXPECT_EQ(Get(false, location), APIERR_GENERAL);
  EXPECT_EQ(location, nullptr);
}

}  // namespace
