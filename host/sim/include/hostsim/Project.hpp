// The project database of the simulated host, as tests see it. It is kept in
// PROJECT/project.json between runs.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>
#include "ACAPinc.h"

namespace hostsim {

// One parameter of a library part or an object, in host terms.
struct Parameter {
  std::string name;
  Int32 type = 0;                   // API_AddParID
  Int32 typeMod = 0;                // API_ParSimple or API_ParArray
  UInt16 flags = 0;
  Int32 dim1 = 0;
  Int32 dim2 = 0;
  std::string description;          // UTF-8
  double number = 0.0;              // single numeric value
  std::string text;                 // single text value (UTF-8)
  std::vector<double> numbers;      // array values
  std::vector<std::string> texts;   // text array values
};

// The lists of an element memo as the host stored them; an absent list is nullopt.
struct StoredMemo {
  std::optional<std::vector<API_Coord>> coords;
  std::optional<std::vector<Int32>> pends;
  std::optional<std::vector<API_PolyArc>> parcs;
  std::optional<std::vector<UInt32>> vertexIDs;
  std::optional<std::vector<double>> meshPolyZ;
  std::optional<std::vector<API_MeshLevelCoord>> meshLevelCoords;
  std::optional<std::vector<Int32>> meshLevelEnds;
  std::optional<std::vector<Parameter>> params;
  std::optional<std::string> textContent;   // the bytes before the terminator
};

constexpr Int32 kNoUndoStep = -1;

struct StoredElement {
  API_Element record = {};
  StoredMemo memo;
  Int32 undoStep = kNoUndoStep;     // index into Project::undoSteps
  std::string libPartName;          // objects: the documentation name of their part
};

struct StoredAttribute {
  API_Attribute record = {};
  std::string textureFile;          // materials: the texture's path, "" for none
  Int32 undoStep = kNoUndoStep;
  bool deleted = false;
};

struct UndoStep {
  std::string name;
  GSErrCode result = 0;
  std::vector<std::string> created;  // "element GUID (type N)", "attribute TYPE INDEX NAME", ...
};

struct LibraryEntry {
  std::string path;
  std::string name;
  API_LibraryTypeID kind = API_LocalLibrary;
  bool readOnly = false;
};

struct Story {
  Int16 index = 0;
  double level = 0.0;
  double height = 3.0;
  std::string name;
};

struct GeoLocation {
  API_PlaceInfo place = {};
  std::string texts[6];             // coordinate system, description, geodetic datum, height system, projection, zone
  double eastings = 0.0;
  double northings = 0.0;
  double orthogonalHeight = 0.0;
  double scale = 1.0;
  double xAxisAbscissa = 1.0;
  double xAxisOrdinate = 0.0;
};

struct Report {
  std::string text;
  bool alert = false;
};

// A library part created, replaced or registered in this project (the parts
// themselves live as files in the library folders).
struct LibPartCreation {
  std::string name;
  std::string file;
  Int32 type = 0;
  Int32 undoStep = kNoUndoStep;
  bool replaced = false;
  std::string how;                  // "created" or "registered"
};

struct Project {
  // Attributes by type, index - 1 in each list.
  std::map<Int32, std::vector<StoredAttribute>> attributes;
  std::vector<StoredElement> elements;
  std::map<Int32, StoredElement> elementDefaults;   // by element type
  std::vector<UndoStep> undoSteps;
  std::vector<LibraryEntry> libraries;
  std::vector<Story> stories;
  Int16 currentStory = 0;
  GeoLocation geo;
  std::vector<Report> reports;
  std::vector<std::string> debugLog;   // the host's debug output, which the user does not see
  Int64 beeps = 0;
  std::vector<LibPartCreation> libPartLog;
  Int64 regularizedPieces = 0;      // made by 'REPO'
  Int64 releasedPieces = 0;         // released by 'DRPL'

  const StoredAttribute* FindAttribute(Int32 type, Int32 index) const;
  const StoredAttribute* FindAttributeByName(Int32 type, const std::string& name) const;
  std::vector<const StoredElement*> ElementsOfType(API_ElemTypeID type) const;
};

}  // namespace hostsim
