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
  static const std::string model = ReadWholeFile(std::string(TOLVANE_FIXTURES) + "/readers/terrain.3ds");
  static const std::string outline = R"({"coordinates": [[[0, 0], [100, 0], [100, 100], [0, 100]]]})";
  fs::create_directories(fs::path(path).parent_path());
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  const std::map<std::string, const std::string*> entries = {{"3D-modell/3ds/Terreng.3ds", &model},
                                                             {"3D-modell/Area.json", &outline},
                                                             {"marker.txt", &marker}};
  for (const auto& e : entries) {
    zip_source_t* source = zip_source_buffer(archive, e.second->data(), e.second->size(), 0);
    ASSERT_GE(zip_file_add(archive, e.first.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << zip_strerror(archive);
  }
  ASSERT_EQ(zip_close(archive), 0);
}

// Every entry under a folder (relative paths).
std::vector<std::string> Tree(const std::string& folder)
{
  std::vector<std::string> entries;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    entries.push_back(it->path().lexically_relative(folder).string());
  std::sort(entries.begin(), entries.end());
  return entries;
}

struct ImportRun {
  TempFolder root;
  std::string machine = root / "machine";
  std::string project = root / "project";
  std::string importFolder = machine + "/Users/user/Documents/Tolvane";

  ProcessResult Menu(const json& steps, const std::vector<std::string>& extra = {"--menu", "32502"},
                     int generation = 26)
  {
    WriteWholeFile(root / "script.json", json{{"steps", steps}}.dump());
    std::vector<std::string> argv = {HOSTSIM_PROGRAM, "--addon", BuiltAddOn(generation), "--machine", machine,
                                     "--project", project, "--script", root / "script.json"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return RunProcess(argv);
  }
};

// The host's own lines, without the 3DS reader's trace on the same output.
Lines HostLines(const ProcessResult& r)
{
  Lines lines;
  for (const std::string& line : r.OutLines())
    for (const char* prefix : {"dialog ", "file dialog: ", "report: ", "alert: ", "script: "})
      if (line.rfind(prefix, 0) == 0) {
        lines.push_back(line);
        break;
      }
  return lines;
}

json Click(int dialog, int item) { return {{"dialog", dialog}, {"actions", {{{"click", item}}}}}; }
json File(const std::string& path) { return {{"file", path}}; }

// Adds the archive from the project list, then cancels the list shown again.
json AddDelivery(const std::string& archive, int list = 32501)
{
  return json::array({Click(list, 15), File(archive), Click(list, 2)});
}

TEST(ImportRun, AnArchiveUnpacksIntoTheProjectFolderOfItsBaseNameWhateverTheNameHolds)
{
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
    MakeDeliveryZip(archive, c.project);
    ProcessResult r = run.Menu(AddDelivery(archive));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.OutLines(), (Lines{"dialog 32501: open", "dialog 32501: closed", "file dialog: " + archive,
                                   "dialog 32501: open", "dialog 32501: closed"}))
        << c.archive;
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
  EXPECT_EQ(Tree(run.importFolder), (std::vector<std::string>{"Lenke", "Sentrum", "Sentrum/old.txt", "notes"}));
  EXPECT_TRUE(Tree(outside).empty());
}

TEST(ImportRun, AnAddedDeliveryCanBeImportedInTheSameCommandInBothEditions)
{
  for (const bool norwegian : {false, true}) {
    ImportRun run;
    const int offset = norwegian ? 20 : 0;
    const std::string archive = run.root / "Sentrum.zip";
    MakeDeliveryZip(archive);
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
    EXPECT_EQ(HostLines(r), (Lines{"dialog " + list + ": open", "dialog " + list + ": closed", "file dialog: " + archive,
                            "dialog " + list + ": open", "dialog " + list + ": closed", "dialog " + colours + ": open",
                            "dialog " + colours + ": closed"}));
  }
}

class ImportEveryGeneration : public ::testing::TestWithParam<int> {};

TEST_P(ImportEveryGeneration, TheListAndTheUnpackingWork)
{
  ImportRun run;
  const std::string archive = run.root / "Sentrum.zip";
  MakeDeliveryZip(archive);
  ProcessResult r = run.Menu(AddDelivery(archive), {"--menu", "32502"}, GetParam());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(HostLines(r).size(), 5u) << r.out;
  EXPECT_TRUE(fs::exists(run.importFolder + "/Sentrum/3D-modell/3ds/Terreng.3ds"));
}

INSTANTIATE_TEST_SUITE_P(Generations, ImportEveryGeneration, ::testing::Values(24, 25, 26));

}  // namespace
