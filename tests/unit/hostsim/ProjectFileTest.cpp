// The project file: written element by element, it has the very bytes of the
// whole project made into one JSON value and dumped (the straightforward way,
// kept as the oracle), and it reads back as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include "../../../host/sim/src/Defaults.hpp"
#include "../../../host/sim/src/ProjectJson.hpp"

namespace {

using hostsim::Project;
using hostsim::StoredElement;

const std::string kDir = "/projects/P";

// Indents with one tab and leaves non-ASCII text unescaped. The replace handler puts a replacement
// character where bytes are not UTF-8; the default handler would throw. The added newline matches
// the end of the written file.
std::string Oracle(const Project& p)
{
  return hostsim::ProjectToJson(p, kDir).dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::string Written(const Project& p)
{
  std::ostringstream out;
  hostsim::WriteProjectText(p, kDir, out);
  return out.str();
}

StoredElement Element(API_ElemTypeID type)
{
  StoredElement e;
  // Clears the whole record, so that settings a test does not assign are zero in both the written
  // text and the oracle's.
  std::memset(&e.record, 0, sizeof e.record);
  e.record.header.typeID = type;
  e.record.header.layer = 3;
  e.record.header.guid.time_low = 0x1234abcd;
  return e;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Every element type the add-on makes, every memo list, numbers that are not
// finite, negative zero, large and small magnitudes, and texts that need
// escapes or are not UTF-8.
Project MixedProject()
{
  Project p;
  hostsim::FillNewProject(p);
  StoredElement line = Element(API_LineID);
  line.record.line.begC = {-0.0, 1e-7};
  // JSON has no form for NaN or infinity, and the library dumps them as null; the element writer
  // must do the same.
  line.record.line.endC = {123456789.125, kNaN};
  line.undoStep = 0;
  p.elements.push_back(line);

  StoredElement polyline = Element(API_PolyLineID);
  polyline.record.polyLine.poly = {4, 1, 1};
  // Entry 0 is unused, and entry 4 repeats entry 1 to close the contour that the ends list {0, 4}
  // describes.
  polyline.memo.coords = std::vector<API_Coord>{{0, 0}, {1.5, 2.25}, {kInf, -kInf}, {1e300, 3.0}, {1.5, 2.25}};
  polyline.memo.pends = std::vector<Int32>{0, 4};
  polyline.memo.parcs = std::vector<API_PolyArc>{{1, 2, 0.7853981633974483}};
  // The last id is the largest UInt32; written through a signed 32-bit type it would come out as
  // -1.
  polyline.memo.vertexIDs = std::vector<UInt32>{0, 1, 2, 3, 4294967295u};
  p.elements.push_back(polyline);

  StoredElement text = Element(API_TextID);
  text.record.text.size = 2.5;
  text.record.text.loc = {10, 20};
  // Holds quotes, a backslash, control characters and two bytes that are never valid UTF-8. The
  // space after \xfe matters: without it the e of "end" would be read as part of the hex escape.
  text.memo.textContent = std::string("Øvre \"Slotts\"\\gate\n\t\x01 \xff\xfe end");
  p.elements.push_back(text);

  StoredElement object = Element(API_ObjectID);
  object.libPartName = "Sentrum_Bygning \xc3\xa6\xc3\xb8\xc3\xa5";
  // A third has no exact binary or decimal form, so it shows up any difference in how many digits
  // are written.
  object.record.object.xRatio = 1.0 / 3.0;
  hostsim::Parameter number;
  number.name = "ZZYZX";
  number.type = APIParT_Length;
  number.number = 75.0;
  hostsim::Parameter array;
  array.name = "uMat";
  array.type = APIParT_Integer;
  array.typeMod = API_ParArray;
  array.dim1 = 2;
  array.dim2 = 1;
  array.numbers = {1.0, kNaN};
  object.memo.params = std::vector<hostsim::Parameter>{number, array};
  p.elements.push_back(object);

  StoredElement mesh = Element(API_MeshID);
  mesh.record.mesh.level = 14.123456789;
  mesh.memo.coords = std::vector<API_Coord>{{0, 0}, {0, 0}, {10, 0}, {10, 10}, {0, 0}};
  mesh.memo.pends = std::vector<Int32>{0, 4};
  // A list that is set but empty, in contrast to the memo lists never assigned on other elements.
  mesh.memo.parcs = std::vector<API_PolyArc>{};
  mesh.memo.meshPolyZ = std::vector<double>{0.0, 1.0, 2.5, kNaN, 1.0};
  mesh.memo.meshLevelCoords = std::vector<API_MeshLevelCoord>{{{1, 2, 3}, 1}, {{4, 5, kNaN}, 2}};
  mesh.memo.meshLevelEnds = std::vector<Int32>{2};
  p.elements.push_back(mesh);

  p.elements.push_back(Element(API_ArcID));
  p.elements.push_back(Element(API_CircleID));
  p.elements.push_back(Element(API_ZombieElemID));  // a type without settings
  return p;
}

TEST(ProjectFile, WrittenElementByElementItHasTheBytesOfTheWholeValueDumped)
{
  // Three steps: a project with nothing filled in, one with the new project's defaults, and one
  // with elements.
  Project empty;
  EXPECT_EQ(Written(empty), Oracle(empty));
  Project fresh;
  hostsim::FillNewProject(fresh);
  EXPECT_EQ(Written(fresh), Oracle(fresh));
  const Project mixed = MixedProject();
  EXPECT_EQ(Written(mixed), Oracle(mixed));
}

TEST(ProjectFile, GeneratedProjectsGiveTheSameBytesAsTheOracle)
{
  // The fixed seed repeats the same projects on each run of a given build, so a failing round can
  // be run again.
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> any(-1e6, 1e6);
  const API_ElemTypeID types[] = {API_LineID, API_PolyLineID, API_ArcID, API_CircleID, API_TextID, API_ObjectID};
  for (int round = 0; round < 20; ++round) {
    Project p;
    hostsim::FillNewProject(p);
    for (int k = 0; k < 50; ++k) {
      StoredElement e = Element(types[random() % 6]);
      e.record.line.begC = {any(random), any(random) / 7.0};
      e.record.header.layer = static_cast<Int32>(random() % 40);
      e.undoStep = random() % 2 ? hostsim::kNoUndoStep : static_cast<Int32>(random() % 5);
      if (random() % 2) {
        std::vector<API_Coord> coords;
        // The limit is drawn again on each pass, so a list has one to six points and short ones
        // are likelier. The first pass always runs, since the limit is at least 1, and the last
        // index below is therefore never negative.
        for (int c = 0; c < 1 + static_cast<int>(random() % 6); ++c)
          coords.push_back({std::round(any(random) * 1000.0) / 1000.0, any(random) * 1e-9});
        e.memo.coords = coords;
        e.memo.pends = std::vector<Int32>{0, static_cast<Int32>(coords.size()) - 1};
      }
      if (random() % 3 == 0) {
        std::string content;
        // Bytes of any value, zero included, so most of these texts are not valid UTF-8 and
        // exercise the replacement of bad bytes.
        for (int c = 0; c < 12; ++c)
          content += static_cast<char>(random() % 256);
        e.memo.textContent = content;
      }
      p.elements.push_back(e);
    }
    ASSERT_EQ(Written(p), Oracle(p)) << "round " << round;
  }
}

TEST(ProjectFile, ReadsBackAsItWasWritten)
{
  const Project mixed = MixedProject();
  const std::string text = Written(mixed);
  Project back;
  std::string error;
  ASSERT_TRUE(hostsim::ProjectFromJson(nlohmann::json::parse(text), kDir, &back, &error)) << error;
  // The element defaults are filled anew on reading; the elements are as written.
  ASSERT_EQ(back.elements.size(), mixed.elements.size());
  Project again = back;
  // Takes the defaults out of the comparison, so that a difference in the text must come from the
  // rest of the project.
  again.elementDefaults = mixed.elementDefaults;
  // Compares texts, not values: NaN never equals itself, and bad UTF-8 was already replaced in the
  // first writing. What was read must give the same bytes when written again.
  EXPECT_EQ(Written(again), text);
}

}  // namespace
