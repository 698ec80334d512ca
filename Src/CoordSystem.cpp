/*
 * Pulls coordinates and names out of a small text file in three independent ways, each call
 * opening the file itself. The two keyed readers share one path: OpenBytes, then NextPiece,
 * TrimmedLine, MatchKey and ValueAfter for each piece, and differ in their rule table and in how
 * they treat a bad file. The origin reader knows no keys: it loads the whole file and finds its
 * two numbers by counting line feeds and colons.
 */
#include "CoordSystem.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>
#include "InputOutput/File.hpp"
#include "InputOutput/FileSystem.hpp"
#include "NumText.h"

namespace {

// The key readers take a line in pieces of at most this many bytes.
constexpr std::size_t kPieceBytes = 99;

enum class Field { Latitude, Longitude, Easting, Northing, CoordSystem, HeightSystem, Projection, Zone };

// A key with its colon, and the shortest line (in characters, after trimming)
// that is read for it.
struct KeyRule {
  const char* key;  // UTF-8
  USize minLength;
  Field field;
};

// The minimum is the key's length plus two for the four numbers and plus one for the texts.
// "Global lat:" has 11 characters and needs 13, so "Global lat:5" with 12 is passed over, while
// "Sone:5" with 6 is read.
const KeyRule kGeoRefKeys[] = {
    {"Global lat:", 13, Field::Latitude},
    {"Global lon:", 13, Field::Longitude},
    {"Globalt nullpunkt øst:", 24, Field::Easting},
    {"Globalt nullpunkt nord:", 25, Field::Northing},
    {"Koordinatsystem:", 17, Field::CoordSystem},
    {"Høydesystem:", 13, Field::HeightSystem},
    {"Kartprojeksjon:", 16, Field::Projection},
    {"Sone:", 6, Field::Zone},
};

// These minimums are one higher than for the same keys above: "Sone:5" is skipped here, "Sone:32"
// is read.
const KeyRule kDataKeys[] = {
    {"Høydesystem:", 14, Field::HeightSystem},
    {"Kartprojeksjon:", 17, Field::Projection},
    {"Sone:", 7, Field::Zone},
};

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// The file named by the location's display text, opened as bytes. Only a
// regular file is opened, so that nothing waits on a pipe or reads a folder.
FilePtr OpenBytes(const IO::Location& file)
{
  if (file.IsEmpty() || !IO::fileSystem.IsFile(file))
    return nullptr;
  return FilePtr(std::fopen(file.ToPath().c_str(), "rb"));
}

// The next piece: up to and including the next LF, at most kPieceBytes bytes.
bool NextPiece(std::FILE* f, std::string& piece)
{
  piece.clear();
  // A longer line comes out in several pieces, and each is matched as if it were a line: 150 bytes
  // give pieces of 99 and 51.
  while (piece.size() < kPieceBytes) {
    const int c = std::getc(f);
    if (c == EOF)
      break;
    piece.push_back(static_cast<char>(c));
    if (c == '\n')
      break;
  }
  // A blank line still holds its LF, so false means that nothing was left to read.
  return !piece.empty();
}

GS::UniString TrimmedLine(const char* bytes, std::size_t count)
{
  GS::UniString line(bytes, static_cast<USize>(count), CC_UTF8);
  // The LF goes first because it hides the CR of a CRLF ending from the next trim.
  line.Trim('\n');
  line.Trim('\r');
  line.Trim();
  return line;
}

// The first rule whose key begins the line, which is long enough for it.
const KeyRule* MatchKey(const GS::UniString& line, const KeyRule* rules, std::size_t count, USize* keyLength)
{
  // Counted in characters, not bytes: "ø" is one here though it takes two bytes in UTF-8.
  const USize length = line.GetLength();
  for (std::size_t i = 0; i < count; ++i) {
    const GS::UniString key = GS::UniString::FromUtf8(rules[i].key);
    // Every minimum exceeds its key's length, so a line that passes the length test can supply the
    // whole prefix. The comparison is exact, case included.
    if (length >= rules[i].minLength && line.GetPrefix(key.GetLength()) == key) {
      *keyLength = key.GetLength();
      return &rules[i];
    }
  }
  return nullptr;
}

GS::UniString ValueAfter(const GS::UniString& line, USize keyLength)
{
  GS::UniString value = line.GetSubstring(keyLength, line.GetLength() - keyLength);
  value.Trim();
  return value;
}

// The whole file through the host's file layer; false when it cannot be read whole.
bool ReadWholeQuietly(const IO::Location& location, std::vector<char>& data)
{
  IO::File file(location, IO::File::Fail);
  UInt64 length = 0;
  if (file.GetStatus() != NoError || file.GetDataLength(&length) != NoError)
    return false;
  if (file.Open(IO::File::ReadMode) != NoError)
    return false;
  try {
    // The extra byte is cut off again by the resize below; an empty file skips the loop and
    // succeeds with no data.
    data.assign(static_cast<std::size_t>(length) + 1, '\0');
  } catch (const std::exception&) {
    return false;
  }
  UInt64 total = 0;
  while (total < length) {
    const UInt64 left = length - total;
    // Bounding each request at 256 MiB keeps the cast in range; a 600 MiB file takes at least
    // three reads.
    const USize ask = left > 0x10000000 ? 0x10000000 : static_cast<USize>(left);
    USize read = 0;
    const GSErrCode err = file.ReadBin(data.data() + total, ask, &read);
    total += read;
    // An empty read ends the loop, which could otherwise spin forever. An error that arrives
    // together with the last bytes is ignored.
    if (read == 0 || (err != NoError && total != length))
      break;
  }
  file.Close();
  if (total != length)
    return false;
  data.resize(static_cast<std::size_t>(length));
  return true;
}

// atof's reading: the longest numeric prefix, 0 when there is none (and for a
// number out of range, which atof would give as infinity).
double NumberOf(const char* begin, const char* end)
{
  // The copy ends the text at `end`, so the number cannot run on into the next line.
  const std::string text(begin, end);
  double value = 0.0;
  StrToDecimal(text.c_str(), &value);
  return value;
}

const char* Find(const char* from, const char* end, char ch)
{
  // Gives `end` when the character is absent, which callers must test before stepping past the
  // result.
  while (from < end && *from != ch)
    ++from;
  return from;
}

}  // namespace

bool CoordSystemGeoRef::AnyFound() const
{
  // Asks the flags, not the values, since 0.0 is a valid coordinate.
  return hasLatitude || hasLongitude || hasEasting || hasNorthing || hasCoordSystem || hasHeightSystem ||
         hasProjection || hasZone;
}

// Does not clear geoRef: flags already set on entry would count as found, so pass a fresh one.
CoordSystemReadResult ReadCoordSystemGeoRef(IO::Location file, CoordSystemGeoRef& geoRef)
{
  FilePtr f = OpenBytes(file);
  if (!f)
    return CoordSystemReadResult::CannotOpen;

  std::string piece;
  bool first = true;
  while (NextPiece(f.get(), piece)) {
    std::size_t skip = 0;
    // A UTF-8 byte order mark would keep the first line from beginning with its key.
    if (first && piece.size() >= 4 && piece.compare(0, 3, "\xEF\xBB\xBF") == 0)
      skip = 3;
    first = false;

    const GS::UniString line = TrimmedLine(piece.data() + skip, piece.size() - skip);
    USize keyLength = 0;
    const KeyRule* rule = MatchKey(line, kGeoRefKeys, sizeof kGeoRefKeys / sizeof kGeoRefKeys[0], &keyLength);
    if (rule == nullptr)
      continue;
    const GS::UniString value = ValueAfter(line, keyLength);

    double number = 0.0;
    const bool numeric = rule->field == Field::Latitude || rule->field == Field::Longitude ||
                         rule->field == Field::Easting || rule->field == Field::Northing;
    // Returns before this line's value is stored, but values from earlier lines remain in geoRef.
    if (numeric && !StrToDecimal(value.ToUtf8().c_str(), &number))
      return CoordSystemReadResult::BadNumber;

    // A key that occurs again before the search ends overwrites its earlier value.
    switch (rule->field) {
      case Field::Latitude: geoRef.latitude = number; geoRef.hasLatitude = true; break;
      case Field::Longitude: geoRef.longitude = number; geoRef.hasLongitude = true; break;
      case Field::Easting: geoRef.easting = number; geoRef.hasEasting = true; break;
      case Field::Northing: geoRef.northing = number; geoRef.hasNorthing = true; break;
      case Field::CoordSystem: geoRef.coordSystem = value; geoRef.hasCoordSystem = true; break;
      case Field::HeightSystem: geoRef.heightSystem = value; geoRef.hasHeightSystem = true; break;
      case Field::Projection: geoRef.projection = value; geoRef.hasProjection = true; break;
      case Field::Zone: geoRef.zone = value; geoRef.hasZone = true; break;
    }
    // Once all eight are found the rest of the file is not read, so a bad number further down has
    // no effect.
    if (geoRef.hasLatitude && geoRef.hasLongitude && geoRef.hasEasting && geoRef.hasNorthing &&
        geoRef.hasCoordSystem && geoRef.hasHeightSystem && geoRef.hasProjection && geoRef.hasZone)
      break;
  }
  return CoordSystemReadResult::Read;
}

void ReadCoordSystemOrigo(IO::Location file, double& x, double& y)
{
  x = 0.0;
  y = 0.0;
  std::vector<char> data;
  if (!ReadWholeQuietly(file, data))
    return;
  const char* p = data.data();
  const char* end = p + data.size();

  // The third line starts after the second LF.
  for (int i = 0; i < 2; ++i) {
    p = Find(p, end, '\n');
    if (p == end)
      return;
    ++p;
  }
  // The search is not confined to the third line: without a colon there, one on a later line is
  // taken. With "A", "B", "N:12.5", "E:7" as lines, y becomes 12.5 and x becomes 7.
  p = Find(p, end, ':');
  if (p == end)
    return;
  const char* lineEnd = Find(p + 1, end, '\n');
  y = NumberOf(p + 1, lineEnd);
  // From here on y keeps its value even if no x follows.
  if (lineEnd == end)
    return;
  p = Find(lineEnd + 1, end, ':');
  if (p == end)
    return;
  x = NumberOf(p + 1, Find(p + 1, end, '\n'));
}

void ReadCoordSystemData(IO::Location file, GS::UniString& heightSystem, GS::UniString& projection,
                         GS::UniString& zone)
{
  FilePtr f = OpenBytes(file);
  if (!f)
    return;
  bool foundHeight = false;
  bool foundProjection = false;
  bool foundZone = false;
  std::string piece;
  // The flags are tested first, so no further piece is read once all three are found.
  while (!(foundHeight && foundProjection && foundZone) && NextPiece(f.get(), piece)) {
    const GS::UniString line = TrimmedLine(piece.data(), piece.size());
    USize keyLength = 0;
    const KeyRule* rule = MatchKey(line, kDataKeys, sizeof kDataKeys / sizeof kDataKeys[0], &keyLength);
    if (rule == nullptr)
      continue;
    const GS::UniString value = ValueAfter(line, keyLength);
    switch (rule->field) {
      case Field::HeightSystem: heightSystem = value; foundHeight = true; break;
      case Field::Projection: projection = value; foundProjection = true; break;
      case Field::Zone: zone = value; foundZone = true; break;
      default: break;
    }
  }
}

int import_map_extract_origo(IO::Location file, double* x, double* y)
{
  // Both pointers are dereferenced unchecked and must not be null. An unreadable file also gives
  // 0, with both numbers set to 0.0.
  ReadCoordSystemOrigo(IO::Location(file), *x, *y);
  return 0;
}
