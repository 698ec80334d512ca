// The sample delivery: its generator, and a whole import of it through the
// hostsim program.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>
#include <zip.h>

#include "ProcessRun.hpp"

namespace {

const std::string kSample = std::string(TOLVANE_SOURCE_DIR) + "/samples/Sentrum.zip";

// Entry names with their contents.
std::map<std::string, std::string> Entries(const std::string& path)
{
  std::map<std::string, std::string> entries;
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (archive == nullptr)
    return entries;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t st;
    zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st);
    std::string bytes(st.size, '\0');
    if (zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0)) {
      zip_fread(file, bytes.data(), bytes.size());
      zip_fclose(file);
    }
    entries[st.name] = bytes;
  }
  zip_close(archive);
  return entries;
}

TEST(SampleDeliveryTool, WritesTheSameArchiveAtEveryRunAndWhatIsCommitted)
{
  TempFolder folder;
  const std::string first = folder / "first.zip", second = folder / "second.zip";
  ASSERT_EQ(RunProcess({SAMPLE_TOOL, first, "Sentrum"}).exitCode, 0);
  ASSERT_EQ(RunProcess({SAMPLE_TOOL, second, "Sentrum"}, {"TZ=Asia/Tokyo"}).exitCode, 0);
  EXPECT_EQ(ReadWholeFile(first), ReadWholeFile(second));

  // Compared by contents: another zlib may pack the same files differently.
  const std::map<std::string, std::string> written = Entries(first);
  EXPECT_EQ(written.size(), 15u);
  EXPECT_TRUE(written == Entries(kSample)) << "samples/Sentrum.zip is older than its generator";
}

// The user adds the sample in the project list, selects its row, ticks the
// fences and the objects (not ticked by the shipped settings), imports, and
// accepts the colours.
std::string ImportScript()
{
  return R"({"steps": [
    {"dialog": 32501, "actions": [{"click": 15}]},
    {"file": ")" + kSample + R"("},
    {"dialog": 32501, "actions": [{"list": 14, "row": 1, "column": 5}, {"list": 14, "row": 1, "column": 6},
                                  {"click": 1}]},
    {"dialog": 32508, "actions": [{"click": 1}]}
  ]})";
}

// Counts of the project's elements by type and layer name.
using Summary = std::map<std::string, std::map<std::string, int>>;

class SampleImport : public ::testing::TestWithParam<int> {
protected:
  TempFolder root;

  ProcessResult Import()
  {
    WriteWholeFile(root / "import.json", ImportScript());
    return RunProcess({HOSTSIM_PROGRAM, "--addon", std::string(TOLVANE_ADDONS) + "/AC" + std::to_string(GetParam()) +
                       "/Tolvane", "--machine", root / "machine", "--project", root / "project", "--script",
                       root / "import.json", "--menu", "32502"});
  }

  nlohmann::json Show()
  {
    const ProcessResult show = RunProcess({HOSTSIM_PROGRAM, "show", "--project", root / "project"});
    EXPECT_EQ(show.exitCode, 0) << show.err;
    return nlohmann::json::parse(show.out, nullptr, false);
  }
};

TEST_P(SampleImport, BringsTheWholeDeliveryIntoTheProject)
{
  const ProcessResult run = Import();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const std::string& line : run.OutLines()) {
    EXPECT_NE(line.rfind("alert:", 0), 0u) << line;
    EXPECT_NE(line.rfind("script:", 0), 0u) << line;  // every step was used, every action matched
  }

  const nlohmann::json shown = Show();
  ASSERT_FALSE(shown.is_discarded());
  const nlohmann::json& project = shown.at("project");

  std::set<std::string> parts;
  for (const auto& part : shown.at("libraryParts"))
    if (part.value("file", "").find("/Embedded Library/TOLVANE Library/") != std::string::npos)
      parts.insert(part.at("name").get<std::string>());
  for (const char* name : {"Sentrum_Terreng", "Sentrum_Bygning", "Sentrum_Veg", "Sentrum_Gjerder", "Sentrum_Objekter",
                           "Sentrum_Vann", "Sentrum_Vegetasjon", "Tolvane_XYZ", "Tolvane_Ortofoto_Sentrum.jpg"})
    EXPECT_EQ(parts.count(name), 1u) << name;

  // Every category but the terrain as an object, and the geolocation object; the terrain as a mesh.
  std::multiset<std::string> objects;
  std::set<std::string> texts;
  int meshes = 0;
  for (const auto& e : project.at("elements")) {
    const std::string type = e.at("header").at("type");
    if (type == "Object")
      objects.insert(e.value("libPart", ""));
    if (type == "Text")
      texts.insert(e.at("memo").value("textContent", ""));
    meshes += type == "Mesh";
  }
  EXPECT_EQ(objects, (std::multiset<std::string>{"Sentrum_Bygning", "Sentrum_Veg", "Sentrum_Gjerder",
                                                 "Sentrum_Objekter", "Sentrum_Vann", "Sentrum_Vegetasjon",
                                                 "Tolvane_Geocoordinate"}));
  EXPECT_GE(meshes, 1);

  // The base map on layers named after the DXF's; a manhole block draws a circle and two lines.
  Summary baseMap = shown.at("summary").get<Summary>();
  baseMap.erase("Object");
  baseMap.erase("Mesh");
  EXPECT_EQ(baseMap, (Summary{{"Arc", {{"Vegkant", 2}}},
                              {"Circle", {{"VA", 3}, {"Vann", 1}, {"Vegetasjon", 8}}},
                              {"Line", {{"VA", 6}, {"Vegkant", 3}}},
                              {"Polyline", {{"Bygning", 8}, {"Gjerde", 1}, {"Vegkant", 2}}},
                              {"Text", {{"Tekst", 5}}}}));

  EXPECT_EQ(texts, (std::set<std::string>{"Storgata", "Øvre Slottsgate", "Kjærlighetsstien", "Åsbakken",
                                          "Dammen på Løkka"}));

  std::vector<std::string> undo;
  for (const auto& step : project.at("undoSteps"))
    undo.push_back(step.at("name"));
  EXPECT_EQ(undo, (std::vector<std::string>{"Placing TOLVANE Geocoordinate", "Placing TOLVANE elements",
                                            "Placing TOLVANE mesh elements", "Placing TOLVANE elements"}));

  // Generation 24 keeps only the latitude and the longitude.
  const nlohmann::json& geo = project.at("geolocation");
  EXPECT_DOUBLE_EQ(geo.at("latitude").get<double>(), 59.9115);
  EXPECT_DOUBLE_EQ(geo.at("longitude").get<double>(), 10.7345);
  const bool whole = GetParam() != 24;
  EXPECT_DOUBLE_EQ(geo.at("eastings").get<double>(), whole ? 596997.30 : 0.0);
  EXPECT_DOUBLE_EQ(geo.at("northings").get<double>(), whole ? 6642825.71 : 0.0);
  EXPECT_EQ(geo.at("geodeticDatum"), whole ? "EUREF89 UTM sone 32" : "");
  EXPECT_EQ(geo.at("verticalDatum"), whole ? "NN2000" : "");
  EXPECT_EQ(geo.at("mapProjection"), whole ? "UTM" : "");
  EXPECT_EQ(geo.at("mapZone"), whole ? "32" : "");
}

INSTANTIATE_TEST_SUITE_P(Generations, SampleImport, ::testing::Values(24, 26));

}  // namespace
