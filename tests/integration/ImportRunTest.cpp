// The import command of the built add-on in the hostsim program: deliveries
// unpacked from zip archives through the archive tool's stand-in, whatever
// their names hold; a delivery that is already there; and the road from an
// added delivery to the colours dialog in one command, in both editions.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <zip.h>

#include "ProcessRun.hpp"

namespace fs = std::filesystem;
using nlohmann::json;
using Lines = std::vector<std::string>;

namespace {

std::string BuiltAddOn(int generation)
{
  return std::string(TOLVANE_ADDONS) + "/AC" + std::to_string(generation) + "/Tolvane";
}

// A small delivery: the terrain model and a site outline, as a zip archive.
void MakeDeliveryZip(const std::string& path, const std::string& marker = "")
{
  // Being static, the two texts are read or built once for the whole program, and they outlive the
  // archive that points at them.
  static const std::string model = ReadWholeFile(std::string(TOLVANE_FIXTURES) + "/readers/terrain.3ds");
  static const std::string outline = R"({"coordinates": [[[0, 0], [100, 0], [100, 100], [0, 100]]]})";
  // The archive may be asked for in a folder that is not there yet, such as "deliveries" or one
  // with an odd name.
  fs::create_directories(fs::path(path).parent_path());
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  // The map holds pointers, so libzip reads the original strings. The marker belongs to the caller
  // and lives at least until this call returns.
  const std::map<std::string, const std::string*> entries = {{"3D-modell/3ds/Terreng.3ds", &model},
                                                             {"3D-modell/Area.json", &outline},
                                                             {"marker.txt", &marker}};
  for (const auto& e : entries) {
    // The last argument 0 leaves the buffer with its owner, and libzip does not copy it, so the
    // data must stay valid until zip_close.
    zip_source_t* source = zip_source_buffer(archive, e.second->data(), e.second->size(), 0);
    ASSERT_GE(zip_file_add(archive, e.first.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << zip_strerror(archive);
  }
  // The entries are read and the file is written only now. A failed ASSERT leaves just this
  // helper, so the calling test goes on without a usable archive.
  ASSERT_EQ(zip_close(archive), 0);
}

// Every entry under a folder (relative paths).
std::vector<std::string> Tree(const std::string& folder)
{
  std::vector<std::string> entries;
  std::error_code ec;
  // A missing folder sets ec and gives an empty list, which the tests read as "nothing was
  // unpacked". Symbolic links are listed but not followed, so what lies behind one has to be
  // checked separately.
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    entries.push_back(it->path().lexically_relative(folder).string());
  // The file system gives no fixed order, and the tests compare whole lists.
  std::sort(entries.begin(), entries.end());
  return entries;
}

// The order of the members matters: root must exist before machine and project are set, and
// machine before importFolder. The import folder lies in the user's documents on the simulated
// machine, where a test can prepare projects before a run or inspect them after it.
struct ImportRun {
  TempFolder root;
  std::string machine = root / "machine";
  std::string project = root / "project";
  std::string importFolder = machine + "/Users/user/Documents/Tolvane";

  std::vector<std::string> env;  // for hostsim and the programs it starts

  ProcessResult Menu(const json& steps, const std::vector<std::string>& extra = {"--menu", "32502"},
                     int generation = 26)
  {
    // Each call replaces the script, so one ImportRun can play different users in turn on the same
    // folders.
    WriteWholeFile(root / "script.json", json{{"steps", steps}}.dump());
    std::vector<std::string> argv = {HOSTSIM_PROGRAM, "--addon", BuiltAddOn(generation), "--machine", machine,
                                     "--project", project, "--script", root / "script.json"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return RunProcess(argv, env);
  }
};

// The host's own lines, without the 3DS reader's trace on the same output.
Lines HostLines(const ProcessResult& r)
{
  // Lines that begin with none of the prefixes are dropped, so a new kind of host line stays
  // invisible to these tests until its prefix is added here.
  Lines lines;
  for (const std::string& line : r.OutLines())
    for (const char* prefix : {"dialog ", "file dialog: ", "report: ", "alert: ", "script: "})
      if (line.rfind(prefix, 0) == 0) {
        lines.push_back(line);
        break;
      }
  return lines;
}

// The nested braces build an object whose actions are an array of one object: Click(32501, 15)
// becomes {"dialog": 32501, "actions": [{"click": 15}]}.
json Click(int dialog, int item) { return {{"dialog", dialog}, {"actions", {{{"click", item}}}}}; }
json File(const std::string& path) { return {{"file", path}}; }

// Adds the archive from the project list, then cancels the list shown again.
json AddDelivery(const std::string& archive, int list = 32501)
{
  // Item 15 closes the list and leads to the file dialog. The list then opens again, so a further
  // step is needed to end the command with item 2.
  return json::array({Click(list, 15), File(archive), Click(list, 2)});
}

TEST(ImportRun, AnArchiveUnpacksIntoTheProjectFolderOfItsBaseNameWhateverTheNameHolds)
{
  // Only a final .zip is cut off, in capitals too: "Oslo.2021.zip" keeps its inner dot, and
  // "Bergen" stays as it is. Quotes, semicolons and $HOME must come through as plain characters of
  // the folder name.
  const struct {
    const char* archive;  // in a folder whose own name is not plain either
    const char* project;
  } cases[] = {
      {"Oslo 2021.zip", "Oslo 2021"},
      {"Oslo.2021.zip", "Oslo.2021"},
      {"Bergen", "Bergen"},
      {"Q\"uote's; rm -rf $HOME & `id` $(id).zip", "Q\"uote's; rm -rf $HOME & `id` $(id)"},
      {"Ørsta–Volda.ZIP", "Ørsta–Volda"},
  };
  for (const auto& c : cases) {
    ImportRun run;
    const std::string archive = run.root / ("My \"maps\"; $PATH/" + std::string(c.archive));
    // The marker holds the project's name, so reading it back below proves that this archive's
    // content landed in this folder.
    MakeDeliveryZip(archive, c.project);
    ProcessResult r = run.Menu(AddDelivery(archive));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // All output is compared, not just the host's lines: adding a delivery loads no model, so
    // there is no reader trace to filter out.
    EXPECT_EQ(r.OutLines(), (Lines{"dialog 32501: open", "dialog 32501: closed", "file dialog: " + archive,
                                   "dialog 32501: open", "dialog 32501: closed"}))
        << c.archive;
    // The whole tree is compared, so a stray file or a second folder made from part of the name
    // would fail the test.
    EXPECT_EQ(Tree(run.importFolder),
              (std::vector<std::string>{c.project, std::string(c.project) + "/3D-modell",
                                        std::string(c.project) + "/3D-modell/3ds",
                                        std::string(c.project) + "/3D-modell/3ds/Terreng.3ds",
                                        std::string(c.project) + "/3D-modell/Area.json",
                                        std::string(c.project) + "/marker.txt"}))
        << c.archive;
    EXPECT_EQ(ReadWholeFile(run.importFolder + "/" + c.project + "/marker.txt"), c.project);
  }
}

// Sentrum is taken by a folder, Lenke by a symbolic link and notes by a plain file. The names made
// of dots leave an empty base name, "." and "..", none of which can name a project. In each case
// dialog 32509 gives the notice, and the list opens again.
TEST(ImportRun, ANameThatIsTakenOrGivesNoProjectIsRefusedWithTheNotice)
{
  ImportRun run;
  const std::string outside = run.root / "outside";
  fs::create_directories(outside);
  fs::create_directories(run.importFolder + "/Sentrum");
  WriteWholeFile(run.importFolder + "/Sentrum/old.txt", "old");
  fs::create_symlink(outside, run.importFolder + "/Lenke");
  WriteWholeFile(run.importFolder + "/notes", "a file, not a project");

  for (const char* name : {"Sentrum.zip", ".zip", "..zip", "...zip", "Lenke.zip", "notes.zip"}) {
    const std::string archive = run.root / ("deliveries/" + std::string(name));
    MakeDeliveryZip(archive, "new");
    ProcessResult r = run.Menu(json::array({Click(32501, 15), File(archive), Click(32509, 1), Click(32501, 2)}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.OutLines(), (Lines{"dialog 32501: open", "dialog 32501: closed", "file dialog: " + archive,
                                   "dialog 32509: open", "dialog 32509: closed", "dialog 32501: open",
                                   "dialog 32501: closed"}))
        << name;
  }
  // This is exactly what was set up before the loop, so no refused archive left a trace. The
  // folder behind Lenke needs its own check, because Tree does not follow links.
  EXPECT_EQ(Tree(run.importFolder), (std::vector<std::string>{"Lenke", "Sentrum", "Sentrum/old.txt", "notes"}));
  EXPECT_TRUE(Tree(outside).empty());
}

TEST(ImportRun, AnAddedDeliveryCanBeImportedInTheSameCommandInBothEditions)
{
  for (const bool norwegian : {false, true}) {
    ImportRun run;
    // The Norwegian dialogs are numbered 20 higher: the list 32501 becomes 32521 and the colours
    // dialog 32508 becomes 32528.
    const int offset = norwegian ? 20 : 0;
    const std::string archive = run.root / "Sentrum.zip";
    MakeDeliveryZip(archive);
    // After the archive is added, the list that opens again shows it in row 1. Picking that row
    // and clicking item 1 goes on to the colours dialog, which item 2 closes.
    const json steps = json::array(
        {Click(32501 + offset, 15), File(archive),
         {{"dialog", 32501 + offset}, {"actions", {{{"list", 14}, {"row", 1}, {"column", 1}}, {{"click", 1}}}}},
         Click(32508 + offset, 2)});
    std::vector<std::string> extra = {"--menu", norwegian ? "32522" : "32502"};
    if (norwegian)
      extra.insert(extra.begin(), {"--language", "NOR"});
    ProcessResult r = run.Menu(steps, extra);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string list = std::to_string(32501 + offset), colours = std::to_string(32508 + offset);
    // The import reads the terrain model, whose trace shares the output, so only the host's lines
    // are compared.
    EXPECT_EQ(HostLines(r), (Lines{"dialog " + list + ": open", "dialog " + list + ": closed", "file dialog: " + archive,
                            "dialog " + list + ": open", "dialog " + list + ": closed", "dialog " + colours + ": open",
                            "dialog " + colours + ": closed"}));
  }
}

// For a symbolic link the content is the path that the link points to.
struct ZipEntry {
  std::string name;
  std::string content;
  bool symbolicLink = false;
};

// Entries are added in the order given, unlike the sorted map of MakeDeliveryZip. The symbolic
// link case relies on this: the link must come before the entry that goes through it.
void MakeZip(const std::string& path, const std::vector<ZipEntry>& entries)
{
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const ZipEntry& e : entries) {
    zip_source_t* source = zip_source_buffer(archive, e.content.data(), e.content.size(), 0);
    const zip_int64_t index = zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(index, 0) << zip_strerror(archive);
    // For entries marked as Unix, the upper 16 bits of the external attributes hold the file mode.
    // S_IFLNK | 0777 is 0xA1FF, so the stored value is 0xA1FF0000.
    if (e.symbolicLink)
      zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
  }
  ASSERT_EQ(zip_close(archive), 0);
}

TEST(ImportRun, TheAddOnRefusesArchivesWhoseEntriesCouldLeaveTheProjectWhateverTheToolLetsThrough)
{
  TempFolder other;  // where escaping entries would land
  const std::string outside = other / "outside.txt";
  const std::string terrain = "Sentrum/3D-modell/3ds/Terreng.3ds";
  // The first case puts a harmless entry ahead of the bad one, so the archive has to be judged as
  // a whole before anything is unpacked. In the second, the path works out to ../outside.txt, but
  // the refusal names the ".." component and quotes the entry as it was written.
  const struct {
    const char* what;
    std::vector<ZipEntry> entries;
    std::string refusal;  // after "nothing is unpacked: "
  } cases[] = {
      {"a parent component", {{"3D-modell/Area.json", "{}"}, {"../outside.txt", "x"}},
       "the entry \"../outside.txt\" has a \"..\" component"},
      {"a parent component inside", {{"3D-modell/../../x/../outside.txt", "x"}},
       "the entry \"3D-modell/../../x/../outside.txt\" has a \"..\" component"},
      {"an absolute path", {{outside, "x"}}, "the entry \"" + outside + "\" has an absolute path"},
      {"a drive letter", {{"C:/outside.txt", "x"}}, "the entry \"C:/outside.txt\" has a drive letter"},
      {"a backslash", {{"..\\outside.txt", "x"}}, "the entry \"..\\outside.txt\" has a backslash"},
      {"a symbolic link", {{"3D-modell/", ""}, {"3D-modell/Ortofoto", other.Path(), true},
                           {"3D-modell/Ortofoto/outside.txt", "x"}},
       "the entry \"3D-modell/Ortofoto\" is a symbolic link"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ImportRun run;
    run.env = {"HOSTSIM_DITTO=permissive"};
    const std::string archive = run.root / "Sentrum.zip";
    MakeZip(archive, c.entries);
    ProcessResult r = run.Menu(AddDelivery(archive));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(HostLines(r), (Lines{"dialog 32501: open", "dialog 32501: closed", "file dialog: " + archive,
                                   "alert: Error point: TOLVANE / MenuImportMap() / the archive \"" + archive +
                                       "\" is refused, nothing is unpacked: " + c.refusal,
                                   "dialog 32501: open", "dialog 32501: closed"}));
    // Not even an empty project folder may be left. The checks below cover the other places where
    // an entry could land: the absolute path and the link's target in the other folder, and the
    // levels above the import folder.
    EXPECT_TRUE(Tree(run.importFolder).empty());
    EXPECT_TRUE(Tree(other.Path()).empty());
    EXPECT_FALSE(fs::exists(run.root / "outside.txt"));
    EXPECT_FALSE(fs::exists(run.machine + "/Users/user/Documents/outside.txt"));
  }

  // The same tool unpacks an archive that passes, and a file that is no zip
  // archive is refused with the reason.
  ImportRun run;
  run.env = {"HOSTSIM_DITTO=permissive"};
  const std::string good = run.root / "Sentrum.zip", bad = run.root / "Annet.zip";
  MakeDeliveryZip(good);
  WriteWholeFile(bad, "PK not really");
  json steps = AddDelivery(good);
  // Without its final cancel the list stays open for the second archive, so both are added in one
  // command: two steps for the good one and three for the bad one.
  steps.erase(steps.size() - 1);
  for (const json& step : AddDelivery(bad))
    steps.push_back(step);
  ProcessResult r = run.Menu(steps);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::exists(run.importFolder + "/" + terrain));
  const Lines lines = HostLines(r);
  // The good archive gives three lines, open, closed and file dialog, and so does the bad one. The
  // alert is therefore the seventh, at index 6, and the list opening and closing once more makes
  // nine.
  ASSERT_EQ(lines.size(), 9u) << r.out;
  EXPECT_EQ(lines[6], "alert: Error point: TOLVANE / MenuImportMap() / the archive \"" + bad +
                          "\" is refused, nothing is unpacked: it cannot be read as a zip archive (Not a zip archive)");
  // The refused file must not leave a project folder behind either.
  EXPECT_FALSE(fs::exists(run.importFolder + "/Annet"));
}

TEST(ImportRun, OnAHostWhoseDefaultCodeIsAnEightBitOneNamesOutsideItAreListedImportedAndDeleted)
{
  ImportRun run;
  // Latin-1 has neither the first and last letters of the first name nor the emoji of the second,
  // while the third fits it fully. That gives one partly lossy name, one with a sign far outside
  // the code, and one plain case.
  const std::string lodz = "Łódź", emoji = "Kart 🗺️", tromso = "Tromsø";
  json steps = json::array();
  for (const std::string& name : {lodz, emoji, tromso}) {
    MakeDeliveryZip(run.root / (name + ".zip"), name);
    // No cancel follows an added archive, since the list that opens again takes the next click on
    // item 15.
    steps.push_back(Click(32501, 15));
    steps.push_back(File(run.root / (name + ".zip")));
  }
  // In the host's order: the emoji's project, Tromsø, Łódź. The first is
  // deleted, then Łódź (row 2 of the two left) is imported.
  steps.push_back({{"dialog", 32501}, {"actions", {{{"list", 14}, {"row", 1}, {"column", 10}}, {{"click", 16}}}}});
  // Dialog 32505 comes up after the delete button, and item 1 lets the deletion go ahead.
  steps.push_back(Click(32505, 1));
  steps.push_back({{"dialog", 32501}, {"actions", {{{"list", 14}, {"row", 2}, {"column", 1}}, {{"click", 1}}}}});
  steps.push_back(Click(32508, 1));
  // The extra options replace the default ones, so --menu has to be given again.
  ProcessResult r = run.Menu(steps, {"--default-code", "latin1", "--menu", "32502"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // An alert on any line would mean that a name was not found again under its converted form.
  for (const std::string& line : HostLines(r))
    EXPECT_EQ(line.rfind("alert: ", 0), std::string::npos) << line;
  // Only the emoji's project may be gone; the markers of the other two prove that the deletion hit
  // the right folder.
  EXPECT_FALSE(fs::exists(run.importFolder + "/" + emoji));
  EXPECT_EQ(ReadWholeFile(run.importFolder + "/" + tromso + "/marker.txt"), tromso);
  EXPECT_EQ(ReadWholeFile(run.importFolder + "/" + lodz + "/marker.txt"), lodz);

  ProcessResult shown = RunProcess({HOSTSIM_PROGRAM, "show", "--project", run.project});
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  // The imported terrain carries the project's name joined to that of the model file, so the full
  // name must have reached the project.
  EXPECT_NE(shown.out.find("\"" + lodz + "_Terreng\""), std::string::npos);
  // A detour through Latin-1 that puts question marks for unknown letters would leave this form,
  // since only the two middle letters exist there.
  EXPECT_EQ(shown.out.find("?ód?"), std::string::npos);
}

class ImportEveryGeneration : public ::testing::TestWithParam<int> {};

TEST_P(ImportEveryGeneration, TheListAndTheUnpackingWork)
{
  ImportRun run;
  const std::string archive = run.root / "Sentrum.zip";
  MakeDeliveryZip(archive);
  ProcessResult r = run.Menu(AddDelivery(archive), {"--menu", "32502"}, GetParam());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // These are the five lines of a plain AddDelivery: the list opens and closes, the file dialog
  // answers, and the list opens and closes again. An alert or a notice would raise the count.
  EXPECT_EQ(HostLines(r).size(), 5u) << r.out;
  EXPECT_TRUE(fs::exists(run.importFolder + "/Sentrum/3D-modell/3ds/Terreng.3ds"));
}

// Here the value goes to Menu as the generation, which otherwise defaults to 26 in this file.
INSTANTIATE_TEST_SUITE_P(Generations, ImportEveryGeneration, ::testing::Values(24, 25, 26));

}  // namespace
