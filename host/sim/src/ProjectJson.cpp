/*
 * Turns a project database into JSON and back, and loads and saves it as a file. Writing has two
 * paths that must give the same result: ElementToJson and MemoToJson build values in memory, while
 * WriteElement and WriteMemo stream the same members straight to text. Both take everything but
 * the elements from ProjectWithoutElements, so a new element or memo member has to be added to
 * both paths and to the reader. Reading runs through ProjectFromJson, which fills a project of its
 * own and hands it over only when complete.
 */
#include "ProjectJson.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include "Defaults.hpp"
#include "Params.hpp"
#include "RecordFields.hpp"
#include "Files.hpp"
#include "JsonText.hpp"
#include "Text.hpp"

using nlohmann::json;

namespace hostsim {

namespace {

// ProjectFromJson refuses any other number, and a file without one counts as 0 and is refused too.
constexpr int kFormat = 1;

// JSON has no number for NaN or infinity, so both are written as null. NumFrom reads null as NaN,
// which means an infinity comes back as NaN.
json Num(double v) { return std::isfinite(v) ? json(v) : json(nullptr); }

// j.value(key, fallback) without the copy that value() makes: the member
// itself, or the fallback; like value(), it throws for a j that is no object.
const json& Member(const json& j, const char* key, const json& fallback)
{
  // Called only for the exception it throws. Without it find() would return end() for a non-object
  // and the fallback would hide the wrong type.
  if (!j.is_object()) (void)j.value(key, fallback);
  const auto it = j.find(key);
  return it != j.end() ? *it : fallback;
}

// Member returns a reference to its fallback, so the fallbacks must outlive the call. A temporary
// json() passed there would be gone by the time ProjectFromJson uses the reference it keeps.
const json kNullValue;
const json kEmptyArray = json::array();
const json kEmptyObject = json::object();

// The fallback serves only for values of another type, such as a string; null means a number that
// was not finite and gives NaN.
double NumFrom(const json& j, double fallback = 0.0)
{
  if (j.is_number()) return j.get<double>();
  return j.is_null() ? std::nan("") : fallback;
}

// With base "/a/p", "/a/p/lib/x" becomes "$PROJECT/lib/x" and "/a/p" itself becomes "$PROJECT".
// The test for the slash keeps a sibling such as "/a/pq/x" unchanged. The base has to come without
// a slash at its end for this to match.
std::string Relative(const std::string& path, const std::string& base)
{
  if (!base.empty() && path.size() > base.size() && path.compare(0, base.size(), base) == 0 && path[base.size()] == '/')
    return "$PROJECT" + path.substr(base.size());
  return path == base ? "$PROJECT" : path;
}

// Undoes Relative with the folder of today: "$PROJECT/lib/x" and base "/b/p" give "/b/p/lib/x".
// The 8 is the length of "$PROJECT"; a path without that start is returned as it is.
std::string Absolute(const std::string& path, const std::string& base)
{
  return path.compare(0, 8, "$PROJECT") == 0 ? base + path.substr(8) : path;
}

// An absent list gives null and an empty one gives [], so the two stay distinct when the memo is
// read again.
template <typename T, typename F>
json ListToJson(const std::optional<std::vector<T>>& list, F&& each)
{
  if (!list) return nullptr;
  json out = json::array();
  for (const T& item : *list) out.push_back(each(item));
  return out;
}

// Anything but an array counts as an absent list. Each entry yields exactly one item, even when
// the callback has to make up a default, so that positions in the list do not shift.
template <typename T, typename F>
std::optional<std::vector<T>> ListFromJson(const json& j, F&& each)
{
  if (!j.is_array()) return std::nullopt;
  std::vector<T> out;
  for (const json& item : j) out.push_back(each(item));
  return out;
}

// A malformed point becomes the origin instead of being dropped, which keeps the number of points
// and the indices that refer to them.
API_Coord CoordFrom(const json& j)
{
  return j.is_array() && j.size() >= 2 ? API_Coord{NumFrom(j[0]), NumFrom(j[1])} : API_Coord{0, 0};
}

StoredMemo MemoFromJson(const json& j)
{
  StoredMemo m;
  if (!j.is_object()) return m;
  m.coords = ListFromJson<API_Coord>(Member(j, "coords", kNullValue), CoordFrom);
  m.pends = ListFromJson<Int32>(Member(j, "pends", kNullValue), [](const json& v) { return v.is_number() ? v.get<Int32>() : 0; });
  // Unlike the number lists, an arc entry that is not an object makes value() throw, and the whole
  // load fails.
  m.parcs = ListFromJson<API_PolyArc>(Member(j, "parcs", kNullValue), [](const json& v) {
    return API_PolyArc{v.value("begIndex", 0), v.value("endIndex", 0), NumFrom(v.value("arcAngle", json(0)))};
  });
  m.vertexIDs = ListFromJson<UInt32>(Member(j, "vertexIDs", kNullValue), [](const json& v) { return v.is_number() ? v.get<UInt32>() : 0u; });
  m.meshPolyZ = ListFromJson<double>(Member(j, "meshPolyZ", kNullValue), [](const json& v) { return NumFrom(v); });
  // An entry is x, y, z and the vertex ID in one array of four. Any other shape leaves the point
  // and its ID zero.
  m.meshLevelCoords = ListFromJson<API_MeshLevelCoord>(Member(j, "meshLevelCoords", kNullValue), [](const json& v) {
    API_MeshLevelCoord c = {};
    if (v.is_array() && v.size() == 4) c = {{NumFrom(v[0]), NumFrom(v[1]), NumFrom(v[2])}, v[3].is_number() ? v[3].get<Int32>() : 0};
    return c;
  });
  m.meshLevelEnds = ListFromJson<Int32>(Member(j, "meshLevelEnds", kNullValue), [](const json& v) { return v.is_number() ? v.get<Int32>() : 0; });
  // When ParamsFromJson returns false, the parameters stay absent and the rest of the memo is
  // still read.
  if (j.contains("params")) {
    std::vector<Parameter> params;
    if (ParamsFromJson(j["params"], &params)) m.params = params;
  }
  if (j.contains("textContent") && j["textContent"].is_string()) m.textContent = j["textContent"].get<std::string>();
  return m;
}

// The header must be read first, because ElementSettingsFromJson chooses its field table by the
// type in the header. An entry that is no object throws from Member.
StoredElement ElementFromJson(const json& j)
{
  StoredElement e;
  // Settings missing in the file are left untouched by the reader, so they end up as the zeros set
  // here.
  std::memset(&e.record, 0, sizeof e.record);
  ElementHeaderFromJson(Member(j, "header", kEmptyObject), &e.record.header);
  // sectType is not among the stored settings, so it is derived from the header's type.
  e.record.object.sectType = e.record.header.typeID;
  ElementSettingsFromJson(Member(j, "settings", kEmptyObject), &e.record);
  e.memo = MemoFromJson(Member(j, "memo", kEmptyObject));
  // Null, a missing member and a value of another type all mean that the element belongs to no
  // undo step.
  e.undoStep = j.value("undoStep", json(nullptr)).is_number() ? j["undoStep"].get<Int32>() : kNoUndoStep;
  e.libPartName = j.value("libPart", std::string());
  return e;
}

json StoryToJson(const Story& s)
{
  return {{"index", s.index}, {"level", Num(s.level)}, {"height", Num(s.height)}, {"name", s.name}};
}

}  // namespace

// Every list is entered first, absent ones as null, and the nulls are erased at the end. An empty
// list is therefore kept as []. Parameters for which ParamsToJson gives null vanish as well, and
// WriteMemo has to repeat that.
json MemoToJson(const StoredMemo& m)
{
  json j = json::object();
  j["coords"] = ListToJson(m.coords, [](const API_Coord& c) { return json::array({Num(c.x), Num(c.y)}); });
  j["pends"] = ListToJson(m.pends, [](Int32 v) { return json(v); });
  j["parcs"] = ListToJson(m.parcs, [](const API_PolyArc& a) {
    return json{{"begIndex", a.begIndex}, {"endIndex", a.endIndex}, {"arcAngle", Num(a.arcAngle)}};
  });
  j["vertexIDs"] = ListToJson(m.vertexIDs, [](UInt32 v) { return json(v); });
  j["meshPolyZ"] = ListToJson(m.meshPolyZ, [](double v) { return Num(v); });
  j["meshLevelCoords"] = ListToJson(m.meshLevelCoords, [](const API_MeshLevelCoord& c) {
    return json::array({Num(c.c.x), Num(c.c.y), Num(c.c.z), c.vertexID});
  });
  j["meshLevelEnds"] = ListToJson(m.meshLevelEnds, [](Int32 v) { return json(v); });
  j["params"] = m.params ? ParamsToJson(*m.params) : json(nullptr);
  j["textContent"] = m.textContent ? json(*m.textContent) : json(nullptr);
  // Lists the element does not have are left out.
  for (auto it = j.begin(); it != j.end();) it = it->is_null() ? j.erase(it) : std::next(it);
  return j;
}

// The library part name is left out when empty, as the reader takes a missing name for an empty
// one. WriteElement must follow the same rule.
json ElementToJson(const StoredElement& e)
{
  json j = {{"header", ElementHeaderToJson(e.record.header)},
            {"settings", ElementSettingsToJson(e.record)},
            {"memo", MemoToJson(e.memo)},
            {"undoStep", e.undoStep == kNoUndoStep ? json(nullptr) : json(e.undoStep)}};
  if (!e.libPartName.empty()) j["libPart"] = e.libPartName;
  return j;
}

namespace {

// Everything of the project but its elements, which are left an empty list.
json ProjectWithoutElements(const Project& p, const std::string& projectDir)
{
  json j;
  j["format"] = kFormat;
  json attributes = json::object();
  for (const auto& entry : p.attributes) {
    json list = json::array();
    for (const StoredAttribute& a : entry.second) {
      // The index is written along with the rest, but ProjectFromJson does not read it: it numbers
      // the entries by their position in the list.
      json item = {{"index", a.record.header.index},
                   {"name", CharFieldToString(a.record.header.name, sizeof a.record.header.name)},
                   {"guid", GuidText(a.record.header.guid)},
                   {"flags", a.record.header.flags},
                   {"values", AttributeValuesToJson(a.record)},
                   {"undoStep", a.undoStep == kNoUndoStep ? json(nullptr) : json(a.undoStep)}};
      // Only materials carry a texture file; for the other types the reader finds no member and
      // sets an empty path.
      if (a.record.header.typeID == API_MaterialID) item["textureFile"] = Relative(a.textureFile, projectDir);
      // Deleted attributes are written too, because position gives the index. Leaving out the
      // second of three would turn number 3 into number 2 on loading, and references to it would
      // miss.
      if (a.deleted) item["deleted"] = true;
      list.push_back(item);
    }
    attributes[AttributeTypeName(entry.first)] = list;
  }
  j["attributes"] = attributes;
  // This member holds the place of the elements: ProjectToJson fills the array, and
  // WriteProjectText recognises the key and streams the elements there.
  j["elements"] = json::array();
  json defaults = json::object();
  for (const auto& entry : p.elementDefaults) defaults[ElementTypeName(entry.first)] = ElementToJson(entry.second);
  j["elementDefaults"] = defaults;
  json steps = json::array();
  for (const UndoStep& s : p.undoSteps) steps.push_back({{"name", s.name}, {"result", s.result}, {"created", s.created}});
  j["undoSteps"] = steps;
  json libraries = json::array();
  for (const LibraryEntry& l : p.libraries)
    libraries.push_back({{"path", Relative(l.path, projectDir)}, {"name", l.name}, {"kind", l.kind}, {"readOnly", l.readOnly}});
  j["libraries"] = libraries;
  json stories = json::array();
  for (const Story& s : p.stories) stories.push_back(StoryToJson(s));
  j["stories"] = stories;
  j["currentStory"] = p.currentStory;
  const GeoLocation& g = p.geo;
  // The six texts are stored under names of their own; their order must agree with textKeys in
  // ProjectFromJson.
  j["geolocation"] = {{"longitude", Num(g.place.longitude)},
                      {"latitude", Num(g.place.latitude)},
                      {"altitude", Num(g.place.altitude)},
                      {"north", Num(g.place.north)},
                      {"surveyPointX", Num(g.place.surveyPointX)},
                      {"surveyPointY", Num(g.place.surveyPointY)},
                      {"surveyPointZ", Num(g.place.surveyPointZ)},
                      {"timeZoneInMinutes", g.place.timeZoneInMinutes},
                      {"projectedCRSName", g.texts[0]},
                      {"projectedCRSDescription", g.texts[1]},
                      {"geodeticDatum", g.texts[2]},
                      {"verticalDatum", g.texts[3]},
                      {"mapProjection", g.texts[4]},
                      {"mapZone", g.texts[5]},
                      {"eastings", Num(g.eastings)},
                      {"northings", Num(g.northings)},
                      {"orthogonalHeight", Num(g.orthogonalHeight)},
                      {"scale", Num(g.scale)},
                      {"xAxisAbscissa", Num(g.xAxisAbscissa)},
                      {"xAxisOrdinate", Num(g.xAxisOrdinate)}};
  json reports = json::array();
  for (const Report& r : p.reports) reports.push_back({{"text", r.text}, {"alert", r.alert}});
  j["reportLog"] = reports;
  j["debugLog"] = p.debugLog;
  j["beeps"] = p.beeps;
  json parts = json::array();
  for (const LibPartCreation& c : p.libPartLog)
    parts.push_back({{"name", c.name}, {"file", Relative(c.file, projectDir)}, {"type", c.type}, {"how", c.how},
                     {"replaced", c.replaced}, {"undoStep", c.undoStep == kNoUndoStep ? json(nullptr) : json(c.undoStep)}});
  j["libraryPartLog"] = parts;
  j["regularization"] = {{"pieces", p.regularizedPieces}, {"released", p.releasedPieces}};
  return j;
}

}  // namespace

json ProjectToJson(const Project& p, const std::string& projectDir)
{
  json j = ProjectWithoutElements(p, projectDir);
  json& elements = j["elements"];
  for (const StoredElement& e : p.elements) elements.push_back(ElementToJson(e));
  return j;
}

namespace {

// An absent list writes no key at all, which matches the erased nulls of MemoToJson.
template <typename T, typename F>
void WriteList(const char* name, const std::optional<std::vector<T>>& list, JsonText& text, F&& each)
{
  if (!list) return;
  text.Key(name);
  text.BeginArray();
  for (const T& item : *list) each(item);
  text.EndArray();
}

// MemoToJson's value: the lists the element has, by name.
void WriteMemo(const StoredMemo& m, JsonText& text)
{
  // The keys below follow the byte order of their names, because a json object keeps its members
  // sorted that way. A new list must go in at its sorted place, or this text would differ from
  // that of MemoToJson.
  text.BeginObject();
  WriteList("coords", m.coords, text, [&](const API_Coord& c) {
    text.BeginArray();
    text.Double(c.x);
    text.Double(c.y);
    text.EndArray();
  });
  WriteList("meshLevelCoords", m.meshLevelCoords, text, [&](const API_MeshLevelCoord& c) {
    text.BeginArray();
    text.Double(c.c.x);
    text.Double(c.c.y);
    text.Double(c.c.z);
    text.Int(c.vertexID);
    text.EndArray();
  });
  WriteList("meshLevelEnds", m.meshLevelEnds, text, [&](Int32 v) { text.Int(v); });
  WriteList("meshPolyZ", m.meshPolyZ, text, [&](double v) { text.Double(v); });
  if (m.params) {
    const json params = ParamsToJson(*m.params);
    // MemoToJson erases null parameters, so the key may be written only once the value is known
    // not to be null.
    if (!params.is_null()) {
      text.Key("params");
      text.Value(params);
    }
  }
  WriteList("parcs", m.parcs, text, [&](const API_PolyArc& a) {
    text.BeginObject();
    text.Key("arcAngle");
    text.Double(a.arcAngle);
    text.Key("begIndex");
    text.Int(a.begIndex);
    text.Key("endIndex");
    text.Int(a.endIndex);
    text.EndObject();
  });
  WriteList("pends", m.pends, text, [&](Int32 v) { text.Int(v); });
  if (m.textContent) {
    text.Key("textContent");
    text.String(*m.textContent);
  }
  WriteList("vertexIDs", m.vertexIDs, text, [&](UInt32 v) { text.UInt(v); });
  text.EndObject();
}

// ElementToJson's value.
void WriteElement(const StoredElement& e, JsonText& text)
{
  // Members are written in sorted order here too, in the header as well as around it: "type" comes
  // before "typeID" because it is its prefix. The header repeats the members of
  // ElementHeaderToJson, so a change there has to be made here as well.
  const API_Elem_Head& head = e.record.header;
  text.BeginObject();
  text.Key("header");
  text.BeginObject();
  text.Key("drwIndex");
  text.Int(head.drwIndex);
  text.Key("floorInd");
  text.Int(head.floorInd);
  text.Key("guid");
  text.String(GuidText(head.guid));
  text.Key("layer");
  text.Int(head.layer);
  text.Key("type");
  text.String(ElementTypeName(head.typeID));
  text.Key("typeID");
  text.Int(head.typeID);
  text.Key("variationID");
  text.Int(head.variationID);
  text.EndObject();
  // The place between "header" and "memo" is again the sorted one.
  if (!e.libPartName.empty()) {
    text.Key("libPart");
    text.String(e.libPartName);
  }
  text.Key("memo");
  WriteMemo(e.memo, text);
  text.Key("settings");
  WriteElementSettings(e.record, text);
  text.Key("undoStep");
  if (e.undoStep == kNoUndoStep)
    text.Null();
  else
    text.Int(e.undoStep);
  text.EndObject();
}

}  // namespace

void WriteProjectText(const Project& p, const std::string& projectDir, std::ostream& out)
{
  // Only the part without elements is built as a JSON value. The elements are written one at a
  // time, so memory does not have to hold a JSON tree of them all.
  const json rest = ProjectWithoutElements(p, projectDir);
  JsonText text(out);
  text.BeginObject();
  // The iteration yields the keys sorted, so "elements" turns up at the place where it would stand
  // in the text of ProjectToJson's value.
  for (auto it = rest.begin(); it != rest.end(); ++it) {
    text.Key(it.key());
    if (it.key() != "elements") {
      text.Value(it.value());
      continue;
    }
    text.BeginArray();
    for (const StoredElement& e : p.elements) WriteElement(e, text);
    text.EndArray();
  }
  text.EndObject();
  text.Raw("\n");
}

// Returns false with a reason for a wrong format, but members of a wrong type make value() throw
// json::exception, so a caller has to be ready for both, as LoadProjectFile is. The error pointer
// may be null.
bool ProjectFromJson(const json& j, const std::string& projectDir, Project* out, std::string* error)
{
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // The object test must stand first, since value() throws for anything else.
  if (!j.is_object() || j.value("format", 0) != kFormat) return fail("not a project of this host");
  // Everything is read into this local project and moved to the caller at the end, so a refusal or
  // an exception halfway leaves the caller's project as it was.
  Project p;
  const json& attributes = Member(j, "attributes", kEmptyObject);
  // The loop goes over the known types and not over the keys of the file, so an unknown type name
  // is passed over.
  for (Int32 type = API_PenID; type <= API_LastAttrType; ++type) {
    auto it = attributes.find(AttributeTypeName(type));
    if (it == attributes.end() || !it->is_array()) continue;
    auto& list = p.attributes[type];
    for (const json& item : *it) {
      StoredAttribute a;
      std::memset(&a.record, 0, sizeof a.record);
      // The type has to be set before AttributeValuesFromJson, which picks its field table by it.
      a.record.header.typeID = static_cast<API_AttrTypeID>(type);
      // The first entry gets index 1, the second index 2; this is the numbering FindAttribute
      // relies on.
      a.record.header.index = static_cast<Int32>(list.size() + 1);
      StringToCharField(item.value("name", std::string()), a.record.header.name, sizeof a.record.header.name);
      GuidFromText(item.value("guid", std::string()), &a.record.header.guid);
      a.record.header.flags = item.value("flags", 0u);
      AttributeValuesFromJson(Member(item, "values", kEmptyObject), &a.record);
      a.textureFile = Absolute(item.value("textureFile", std::string()), projectDir);
      a.deleted = item.value("deleted", false);
      a.undoStep = item.value("undoStep", json(nullptr)).is_number() ? item["undoStep"].get<Int32>() : kNoUndoStep;
      list.push_back(a);
    }
  }
  for (const json& e : Member(j, "elements", kEmptyArray)) p.elements.push_back(ElementFromJson(e));
  // The defaults have to be filled first: the loop below only replaces entries already in the map.
  // A type missing in the file thus keeps its filled default, and a type in the file that the map
  // lacks is ignored.
  FillElementDefaults(p);
  const json& defaults = Member(j, "elementDefaults", kEmptyObject);
  for (auto& entry : p.elementDefaults) {
    auto it = defaults.find(ElementTypeName(entry.first));
    if (it != defaults.end()) entry.second = ElementFromJson(*it);
  }
  for (const json& s : Member(j, "undoSteps", kEmptyArray)) {
    UndoStep step;
    step.name = s.value("name", std::string());
    step.result = s.value("result", 0);
    for (const json& c : Member(s, "created", kEmptyArray))
      if (c.is_string()) step.created.push_back(c.get<std::string>());
    p.undoSteps.push_back(step);
  }
  for (const json& l : Member(j, "libraries", kEmptyArray)) {
    LibraryEntry entry;
    entry.path = Absolute(l.value("path", std::string()), projectDir);
    entry.name = l.value("name", std::string());
    entry.kind = static_cast<API_LibraryTypeID>(l.value("kind", 1));
    entry.readOnly = l.value("readOnly", false);
    // A library without a path is dropped.
    if (!entry.path.empty()) p.libraries.push_back(entry);
  }
  for (const json& s : Member(j, "stories", kEmptyArray)) {
    Story story;
    story.index = static_cast<Int16>(s.value("index", 0));
    story.level = NumFrom(s.value("level", json(0.0)));
    // A missing height gives 3.0, but null gives NaN, as it stands for a height that was not
    // finite.
    story.height = NumFrom(s.value("height", json(3.0)));
    story.name = s.value("name", std::string());
    p.stories.push_back(story);
  }
  // A loaded project has at least one story; this one takes its index and heights from the initial
  // values of Story.
  if (p.stories.empty()) {
    Story ground;
    ground.name = "Ground Floor";
    p.stories.push_back(ground);
  }
  p.currentStory = static_cast<Int16>(j.value("currentStory", 0));
  const json& g = Member(j, "geolocation", kEmptyObject);
  GeoLocation& geo = p.geo;
  // The values are fetched as json and not as double, because value() with a double fallback would
  // throw on the null that stands for a number that was not finite.
  geo.place.longitude = NumFrom(g.value("longitude", json(0.0)));
  geo.place.latitude = NumFrom(g.value("latitude", json(0.0)));
  geo.place.altitude = NumFrom(g.value("altitude", json(0.0)));
  geo.place.north = NumFrom(g.value("north", json(0.0)));
  geo.place.surveyPointX = NumFrom(g.value("surveyPointX", json(0.0)));
  geo.place.surveyPointY = NumFrom(g.value("surveyPointY", json(0.0)));
  geo.place.surveyPointZ = NumFrom(g.value("surveyPointZ", json(0.0)));
  geo.place.timeZoneInMinutes = g.value("timeZoneInMinutes", 0);
  // Entry i names the member for texts[i].
  const char* textKeys[6] = {"projectedCRSName", "projectedCRSDescription", "geodeticDatum",
                             "verticalDatum",    "mapProjection",           "mapZone"};
  for (int i = 0; i < 6; ++i) geo.texts[i] = g.value(textKeys[i], std::string());
  geo.eastings = NumFrom(g.value("eastings", json(0.0)));
  geo.northings = NumFrom(g.value("northings", json(0.0)));
  geo.orthogonalHeight = NumFrom(g.value("orthogonalHeight", json(0.0)));
  // Without stored values the scale is 1 and the x axis points along (1, 0), so the placement
  // neither scales nor turns.
  geo.scale = NumFrom(g.value("scale", json(1.0)));
  geo.xAxisAbscissa = NumFrom(g.value("xAxisAbscissa", json(1.0)));
  geo.xAxisOrdinate = NumFrom(g.value("xAxisOrdinate", json(0.0)));
  for (const json& r : Member(j, "reportLog", kEmptyArray)) p.reports.push_back({r.value("text", std::string()), r.value("alert", false)});
  for (const json& d : Member(j, "debugLog", kEmptyArray))
    if (d.is_string()) p.debugLog.push_back(d.get<std::string>());
  // The type of the fallback decides the type that is read; a plain 0 would force the count
  // through int, and 3000000000 would not fit.
  p.beeps = j.value("beeps", Int64(0));
  for (const json& c : Member(j, "libraryPartLog", kEmptyArray)) {
    LibPartCreation log;
    log.name = c.value("name", std::string());
    log.file = Absolute(c.value("file", std::string()), projectDir);
    log.type = c.value("type", 0);
    log.how = c.value("how", std::string());
    log.replaced = c.value("replaced", false);
    log.undoStep = c.value("undoStep", json(nullptr)).is_number() ? c["undoStep"].get<Int32>() : kNoUndoStep;
    p.libPartLog.push_back(log);
  }
  const json& reg = Member(j, "regularization", kEmptyObject);
  p.regularizedPieces = reg.value("pieces", Int64(0));
  p.releasedPieces = reg.value("released", Int64(0));
  *out = std::move(p);
  return true;
}

bool LoadProjectFile(const std::string& path, const std::string& projectDir, Project* project, std::string* error)
{
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  // The false turns off exceptions for bad syntax: parse then returns a discarded value, which is
  // tested next.
  json j = json::parse(text.str(), nullptr, false);
  if (j.is_discarded()) {
    if (error) *error = path + " is not JSON";
    return false;
  }
  // Valid JSON can still hold a member of the wrong type, such as a string for "beeps". The
  // exception is turned into an error message here, and the caller's project stays unchanged.
  try {
    return ProjectFromJson(j, projectDir, project, error);
  } catch (const json::exception& e) {
    if (error) *error = path + ": " + e.what();
    return false;
  }
}

// ReplaceFileContent gets a second name beside the target, such as project.json.saving for
// project.json, and a callback that writes the whole text to the stream it is given.
bool SaveProjectFile(const Project& project, const std::string& path, const std::string& projectDir, std::string* error)
{
  return ReplaceFileContent(path, path + ".saving",
                            [&](std::ostream& out) { WriteProjectText(project, projectDir, out); }, error);
}

}  // namespace hostsim
