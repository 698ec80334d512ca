/*
 * Reads a site outline from a JSON file into an array of 2D coordinates. ReadOutline loads and
 * parses the bytes, then ReadRing checks and converts the first element of "coordinates"; further
 * elements are ignored. A failure is written to the report and gives an empty array, so callers
 * get no separate error code.
 */
#include "SiteOutline.h"

#include <cmath>
#include <cstring>
#include <exception>
#include <nlohmann/json.hpp>
#include <vector>
#include "BinFileHelper.h"

namespace {

using nlohmann::json;

void ReportFailure(const IO::Location& file, const char* reason)
{
  // An empty location has no path to show, so this message replaces the given reason.
  if (file.IsEmpty()) {
    ACAPI_WriteReport("Error while reading the site outline: the delivery has no \"Area.json\"", true);
    return;
  }
  const GS::UniString path = file.ToDisplayText();
  ACAPI_WriteReport("Error while reading the site outline (%s): %s", true, path.ToCStr(CC_UTF8).Get(), reason);
}

bool IsNumber(const json& value)
{
  return value.is_number();
}

// The points of the ring, or the reason why it is none.
const char* ReadRing(const json& ring, GS::Array<API_Coord>& outline)
{
  // A null ring counts as no outline: nothing is added and nothing is reported.
  if (ring.is_null())
    return nullptr;
  if (!ring.is_array())
    return "the first element of \"coordinates\" is not a list of points";
  for (const json& point : ring) {
    if (!point.is_array() || point.size() < 2 || !IsNumber(point[0]) || !IsNumber(point[1]))
      return "a point is not a list of two numbers";
    // Values after the second are dropped: [3, 4, 9] gives (3, 4).
    API_Coord c = {point[0].get<double>(), point[1].get<double>()};
    // A number too large for a double reads as infinity.
    if (!std::isfinite(c.x) || !std::isfinite(c.y))
      return "a coordinate is not a finite number";
    outline.Push(c);
  }
  return nullptr;
}

}  // namespace

GS::Array<API_Coord> ReadOutline(IO::Location file)
{
  GS::Array<API_Coord> outline;
  try {
    std::vector<unsigned char> bytes;
    if (file.IsEmpty() || ReadBinaryData(bytes, file) != NoError) {
      ReportFailure(file, "the file cannot be read");
      return outline;
    }
    // The text ends at its first zero byte.
    bytes.push_back(0);
    const unsigned char* begin = bytes.data();
    // The zero appended above guarantees a match, so end is not null even for an empty file.
    const unsigned char* end = static_cast<const unsigned char*>(std::memchr(begin, 0, bytes.size()));

    const json text = json::parse(begin, end);
    const char* failure = nullptr;
    if (!text.is_object() || !text.contains("coordinates")) {
      failure = "there is no member \"coordinates\"";
    } else {
      // The lookup on a const object requires an existing key, which the contains test ensures.
      const json& coordinates = text["coordinates"];
      if (coordinates.is_array()) {
        if (!coordinates.empty())
          failure = ReadRing(coordinates[0], outline);
      } else if (!coordinates.is_null()) {
        failure = "\"coordinates\" is not a list";
      }
    }
    if (failure != nullptr) {
      // ReadRing may have pushed points before reaching a bad one; a partial ring must not be
      // returned.
      outline.Clear();
      ReportFailure(file, failure);
    }
  } catch (const json::exception&) {
    // This handler must precede the std::exception one, its base class.
    outline.Clear();
    ReportFailure(file, "the text is not valid JSON");
  } catch (const std::exception&) {
    outline.Clear();
    ReportFailure(file, "not enough memory");
  }
  return outline;
}
