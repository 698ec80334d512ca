// The three readers of the coordinate file "Lokalt nullpunkt.txt".
#include <string>
#include "CoordSystem.h"
#include "InsertTestHost.h"

using namespace insert_test;

namespace {

// Tests write raw bytes to the coordinate file and run a reader on it. The readers differ on
// purpose in these expectations: ReadCoordSystemGeoRef fills a record with a flag per key and
// returns a result, ReadCoordSystemData fills three texts, and ReadCoordSystemOrigo goes by line
// position and gives two numbers.
class CoordinateFile : public InsertHostTest {
protected:
  // The same path is written again for each call, so a test can read several contents in turn; the
  // returned location refers to the latest bytes.
  IO::Location Write(const std::string& bytes)
  {
    WriteFile(Path("Lokalt nullpunkt.txt"), bytes);
    return Loc(Path("Lokalt nullpunkt.txt"));
  }
  CoordSystemReadResult GeoRef(const std::string& bytes, CoordSystemGeoRef& geo)
  {
    return ReadCoordSystemGeoRef(Write(bytes), geo);
  }
  // Height system, projection and zone as ReadCoordSystemData gives them, "-" for not found.
  std::vector<std::string> Data(const std::string& bytes)
  {
    // The reader leaves a text alone when its key is not found, so the "-" set here survives and
    // marks the missing value.
    GS::UniString h("-"), p("-"), z("-");
    ReadCoordSystemData(Write(bytes), h, p, z);
    return {h.ToUtf8(), p.ToUtf8(), z.ToUtf8()};
  }
};

std::string Text(const GS::UniString& text)
{
  return text.ToUtf8();
}

TEST_F(CoordinateFile, TheDeliveryFileGivesAllEightKeysWithLfOrCrLfLineEnds)
{
  std::string lf = ReadFile(Fixture("Lokalt nullpunkt.txt"));
  std::string crlf;
  // Each "\n" becomes "\r\n". The second pass then shows that the carriage return does not stay on
  // values such as "32" or "NN2000".
  for (char c : lf)
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  for (const std::string& bytes : {lf, crlf}) {
    CoordSystemGeoRef geo;
    ASSERT_EQ(GeoRef(bytes, geo), CoordSystemReadResult::Read);
    EXPECT_TRUE(geo.hasLatitude && geo.hasLongitude && geo.hasEasting && geo.hasNorthing && geo.hasCoordSystem &&
                geo.hasHeightSystem && geo.hasProjection && geo.hasZone);
    EXPECT_DOUBLE_EQ(geo.latitude, 59.91273);
    EXPECT_DOUBLE_EQ(geo.longitude, 10.74609);
    EXPECT_DOUBLE_EQ(geo.easting, 597280.25);
    EXPECT_DOUBLE_EQ(geo.northing, 6643210.5);
    EXPECT_EQ(Text(geo.coordSystem), "EUREF89 UTM sone 32");
    EXPECT_EQ(Text(geo.heightSystem), "NN2000");
    EXPECT_EQ(Text(geo.projection), "UTM");
    EXPECT_EQ(Text(geo.zone), "32");
    EXPECT_EQ(Data(bytes), (std::vector<std::string>{"NN2000", "UTM", "32"}));
  }
}

// Minimum line lengths, trimming, exact keys: what each key reader takes from one line.
struct LineCase {
  const char* line;
  const char* latitude;  // as found by ReadCoordSystemGeoRef, "-" for not found
  const char* zone;      // ReadCoordSystemGeoRef's zone
  const char* dataZone;  // ReadCoordSystemData's zone
  const char* dataHeight;
};

class CoordinateLines : public CoordinateFile, public ::testing::WithParamInterface<LineCase> {};

// One line goes through both readers, because they ask for different minimum lengths and the same
// line can count for one and not for the other.
TEST_P(CoordinateLines, AreReadByTheirKeyAndLength)
{
  const LineCase& c = GetParam();
  CoordSystemGeoRef geo;
  ASSERT_EQ(GeoRef(std::string(c.line) + "\n", geo), CoordSystemReadResult::Read);
  // std::to_string prints six decimals, which is why the table has "5.000000" for a latitude of 5.
  EXPECT_EQ(geo.hasLatitude ? std::to_string(geo.latitude) : "-", c.latitude);
  EXPECT_EQ(geo.hasZone ? Text(geo.zone) : "-", c.zone);
  const std::vector<std::string> data = Data(std::string(c.line) + "\n");
  EXPECT_EQ(data[2], c.dataZone);
  EXPECT_EQ(data[0], c.dataHeight);
}

// "Global lat:" is 11 bytes and needs two more: "Global lat:5" is ignored, while "Global lat: 5"
// and "Global lat:55" are read. For the zone one byte after the colon is enough in
// ReadCoordSystemGeoRef, but ReadCoordSystemData wants two, so "Sone:3" is found by the first
// alone. Keys are matched with their case, blanks around key and value are dropped, and words
// after a number are ignored.
INSTANTIATE_TEST_SUITE_P(
    Keys, CoordinateLines,
    ::testing::Values(LineCase{"Global lat:5", "-", "-", "-", "-"},
                      LineCase{"Global lat: 5", "5.000000", "-", "-", "-"},
                      LineCase{"Global lat:55", "55.000000", "-", "-", "-"},
                      LineCase{"  Global lat:   -33.9 grader  ", "-33.900000", "-", "-", "-"},
                      LineCase{"global lat: 5", "-", "-", "-", "-"},
                      LineCase{"Sone:3", "-", "3", "-", "-"},
                      LineCase{"Sone:33", "-", "33", "33", "-"},
                      LineCase{"\tSone:   32  ", "-", "32", "32", "-"},
                      LineCase{"Høydesystem:N", "-", "-", "-", "-"},
                      LineCase{"Høydesystem:NN", "-", "-", "-", "NN"}));

TEST_F(CoordinateFile, AByteOrderMarkIsSkippedOnlyForTheGeographicReference)
{
  CoordSystemGeoRef geo;
  // The last hex escape ends at "G" because that is not a hex digit. A key that began with a
  // letter from A to F would be swallowed by the escape and need a split literal.
  ASSERT_EQ(GeoRef("\xEF\xBB\xBFGlobal lat: 59.9\n", geo), CoordSystemReadResult::Read);
  EXPECT_TRUE(geo.hasLatitude);
  EXPECT_DOUBLE_EQ(geo.latitude, 59.9);
  // For ReadCoordSystemData the mark stays glued to the first key, so the height system is missed,
  // while the zone on the second line is found.
  EXPECT_EQ(Data("\xEF\xBB\xBFHøydesystem: NN2000\nSone: 32\n"), (std::vector<std::string>{"-", "-", "32"}));
}

TEST_F(CoordinateFile, AValueThatIsNoFiniteNumberEndsTheReadAsABadNumber)
{
  for (const char* value : {"east", "", "inf", "nan", "-infinity", "1e999", "0x1p4"}) {
    CoordSystemGeoRef geo;
    // The valid lines around the longitude show that a single bad value decides the result of the
    // whole read. With the empty value, the text left after the colon is just "x".
    const std::string bytes = std::string("Global lat: 59.9\nGlobal lon: ") + value + " x\nSone: 32\n";
    // "1e999" has the form of a number but overflows to infinity and is refused like "inf";
    // "0x1p4" is the one value in the list that is accepted.
    const CoordSystemReadResult expected =
        std::string(value) == "0x1p4" ? CoordSystemReadResult::Read : CoordSystemReadResult::BadNumber;
    EXPECT_EQ(GeoRef(bytes, geo), expected) << value;
  }
  // "0x1p4" reads as its decimal prefix 0, never as the hexadecimal 16.
  CoordSystemGeoRef geo;
  GeoRef("Global lon: 0x1p4\n", geo);
  EXPECT_EQ(geo.longitude, 0.0);
}

TEST_F(CoordinateFile, ALaterLineReplacesAKeyUnlessAllEightWereFoundBefore)
{
  CoordSystemGeoRef geo;
  GeoRef("Sone: 32\nSone: 33\n", geo);
  EXPECT_EQ(Text(geo.zone), "33");
  CoordSystemGeoRef all;
  // The fixture already holds the eight keys, so reading is over before the added line and the
  // zone stays 32. With a single key, as above, the later line wins.
  GeoRef(ReadFile(Fixture("Lokalt nullpunkt.txt")) + "Sone: 33\n", all);
  EXPECT_EQ(Text(all.zone), "32");
}

TEST_F(CoordinateFile, ALongLineIsReadAsPiecesOf99Bytes)
{
  // 17 + 82 = 99 bytes, then the rest of the line is a line of its own.
  const std::string value(82, 'x');
  CoordSystemGeoRef geo;
  // There is no line end before "Sone", so the zone is found only because the first piece ends
  // exactly there. With 81 x's the first piece would take the "S", and "one: 35" would be no key.
  GeoRef("Koordinatsystem: " + value + "Sone: 35\n", geo);
  EXPECT_EQ(Text(geo.coordSystem), value);
  EXPECT_EQ(Text(geo.zone), "35");
}

TEST_F(CoordinateFile, AFileThatCannotBeOpenedIsToldApartAndLeavesTheDataOutputs)
{
  CoordSystemGeoRef geo;
  // An empty location, a missing file and a folder must all give CannotOpen, so that callers can
  // tell them from a file that opens but holds no key.
  EXPECT_EQ(ReadCoordSystemGeoRef(IO::Location(), geo), CoordSystemReadResult::CannotOpen);
  EXPECT_EQ(ReadCoordSystemGeoRef(Loc(Path("missing.txt")), geo), CoordSystemReadResult::CannotOpen);
  EXPECT_EQ(ReadCoordSystemGeoRef(Loc(Root()), geo), CoordSystemReadResult::CannotOpen);
  EXPECT_FALSE(geo.AnyFound());
  GS::UniString h("keep"), p, z;
  ReadCoordSystemData(Loc(Path("missing.txt")), h, p, z);
  EXPECT_EQ(Text(h), "keep");
  // The readers stay silent about a file they cannot open; reporting it is left to the caller.
  EXPECT_TRUE(ReportTexts().empty());
}

// The positional reader: y after the first colon from the third line, x after
// the next colon after that number's line.
struct OrigoCase {
  const char* name;
  const char* bytes;
  double x;
  double y;
};

class CoordinateOrigo : public CoordinateFile, public ::testing::WithParamInterface<OrigoCase> {};

TEST_P(CoordinateOrigo, ReadsTheNumbersByLinePosition)
{
  // Starting from -1 makes an expected 0 meaningful: it shows that the reader wrote the value and
  // did not just leave it.
  double x = -1.0, y = -1.0;
  ReadCoordSystemOrigo(Write(GetParam().bytes), x, y);
  EXPECT_EQ(x, GetParam().x);
  EXPECT_EQ(y, GetParam().y);
}

// The reader looks at colons, not keys. If the third line has no colon, the search runs on to the
// next one, so "nord: 3" gives y and the line after it gives x. What is absent, not finite or not
// a number gives 0 for that value alone: "north" makes y 0 while x is still read as -5.5.
INSTANTIATE_TEST_SUITE_P(
    Positions, CoordinateOrigo,
    ::testing::Values(
        OrigoCase{"Delivery", "Global lat: 59.9\nGlobal lon: 10.7\nGlobalt nullpunkt nord: 6643210.5\n"
                              "Globalt nullpunkt \xC3\xB8st: 597280.25\nSone: 32\n",
                  597280.25, 6643210.5},
        OrigoCase{"TwoLines", "a: 1\nb: 2\n", 0.0, 0.0},
        OrigoCase{"NoFinalLineEnd", "a\nb\nnord: 12.5\n\xC3\xB8st: 7.25", 7.25, 12.5},
        OrigoCase{"ThirdLineWithoutColon", "a\nb\nno colon\nnord: 3\n\xC3\xB8st: 4\n", 4.0, 3.0},
        OrigoCase{"NoSecondColon", "a\nb\nnord: 3\nnothing\n", 0.0, 3.0},
        OrigoCase{"NotFinite", "a\nb\nnord: nan\n\xC3\xB8st: 1e999\n", 0.0, 0.0},
        OrigoCase{"Words", "a\nb\nnord: north\n\xC3\xB8st:  -5.5 m\n", -5.5, 0.0}),
    [](const ::testing::TestParamInfo<OrigoCase>& info) { return std::string(info.param.name); });

TEST_F(CoordinateFile, TheOrigoIsZeroWithoutAFile)
{
  // Unlike ReadCoordSystemData, this reader overwrites its outputs when there is no file, so the
  // 5s must become 0.
  double x = 5.0, y = 5.0;
  ReadCoordSystemOrigo(IO::Location(), x, y);
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(y, 0.0);
  // The values are set again so that the zeros of the first call cannot pass for those of the
  // second.
  x = y = 5.0;
  // import_map_extract_origo takes pointers and returns 0 here even though the file is missing.
  EXPECT_EQ(import_map_extract_origo(Loc(Path("missing.txt")), &x, &y), 0);
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(y, 0.0);
}

}  // namespace
