// A DXF drawing read from an ASCII DXF file: header, symbol tables, blocks and
// entities, with block references and layers resolved after a successful load.
#pragma once
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace SimpleDxf {

struct Point3D {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// The group read last: code line and value line, both trimmed.
struct CodePair {
  std::string code;
  std::string value;
};

struct Header {
  std::string acadver;
  Point3D insbase;
  Point3D extmin;
  Point3D extmax;
};

struct LType {
  std::string name;          // 2
  std::int32_t flags = 0;    // 70
  std::string description;   // 3
  std::int32_t alignment = 0;  // 72
  std::int32_t count = 0;    // 73
  double length = 0.0;       // 40
  std::vector<double> elements;  // every 49, in order
};

struct Layer {
  std::string name;        // 2
  std::int32_t flags = 0;  // 70
  std::int32_t color = 0;  // 62
  std::string linetype;    // 6
};

struct Style {
  std::string name;           // 2
  std::int32_t flags = 0;     // 70
  double height = 0.0;        // 40
  double width = 0.0;         // 41
  double oblique = 0.0;       // 50
  std::int32_t genFlags = 0;  // 71
  double lastHeight = 0.0;    // 42
  std::string font;           // 3
  std::string bigFont;        // 4
};

struct AppID {
  std::string name;        // 2
  std::int32_t flags = 0;  // 70
};

// The four symbol tables; each map owns its records. The Max fields hold the table's group 70.
struct Tables {
  Tables() = default;
  Tables(const Tables&) = delete;
  Tables& operator=(const Tables&) = delete;
  ~Tables();

  std::int32_t ltypeMax = 0;
  std::map<std::string, LType*> ltypes;
  std::int32_t layerMax = 0;
  std::map<std::string, Layer*> layers;
  std::int32_t styleMax = 0;
  std::map<std::string, Style*> styles;
  std::int32_t appidMax = 0;
  std::map<std::string, AppID*> appids;
};

// Entity type codes.
enum EntityType : std::uint32_t {
  EntityVertex = 0,
  EntityPolyline = 1,  // POLYLINE and LWPOLYLINE
  EntityInsert = 2,
  EntityLine = 3,
  EntityCircle = 4,
  EntityArc = 5,
  EntityPoint = 6,
  EntityText = 7
};

// Polyline kinds.
enum PolylineKind : std::uint32_t { PolylineKindPolyline = 1, PolylineKindLWPolyline = 2 };

// Resolution states.
enum VisitState : std::uint32_t { NotVisited = 0, BeingResolved = 1, Resolved = 2 };

struct Block;

class Entity {
public:
  explicit Entity(std::uint32_t entityType) : type(entityType) {}
  virtual void FillProperties();  // computes is2D and is3D
  virtual ~Entity() = default;

  std::uint32_t visitState = NotVisited;
  bool is2D = false;
  bool is3D = false;
  Layer* layer = nullptr;  // null when the LAYER table has no record of layerName
  std::uint32_t type;
  std::string layerName;    // 8
  std::int32_t color = 0;   // 62; read for vertices only
};

class Vertex : public Entity {
public:
  Vertex() : Entity(EntityVertex) {}
  void FillProperties() override;

  Point3D point;            // 10/20/30
  std::int32_t flags = 0;   // 70
  std::optional<std::int32_t> faceIndices[3];  // 71, 72, 73; absent until their group occurs
};

class Polyline : public Entity {
public:
  Polyline() : Entity(EntityPolyline) {}
  Polyline(const Polyline&) = delete;
  Polyline& operator=(const Polyline&) = delete;
  ~Polyline() override;
  void FillProperties() override;

  std::int32_t flags = 0;       // 70
  Point3D elevation;            // 10/20/30
  std::int32_t vertexCount = 0;  // 71
  std::int32_t faceCount = 0;    // 72
  std::vector<Vertex> vertexArray;  // vertexCount records, made at group 71
  std::vector<Vertex> faceArray;    // faceCount records, made at group 72
  std::vector<Vertex*> vertices;    // owned by the polyline
  std::vector<Vertex> vertexStore;  // the records of an LWPOLYLINE's vertices, made once its record is read
  std::uint32_t kind = PolylineKindPolyline;
};

class Insert : public Entity {
public:
  Insert() : Entity(EntityInsert) {}
  void FillProperties() override;

  Block* block = nullptr;   // set by the resolution
  std::string blockName;    // 2
  Point3D insertion;        // 10/20/30
  double scaleX = 0.0;      // 41; 0 when the group is absent
  double scaleY = 0.0;      // 42
  double scaleZ = 0.0;      // 43
  bool all2D = true;
  bool all3D = true;
};

class Line : public Entity {
public:
  Line() : Entity(EntityLine) {}
  void FillProperties() override;

  std::string name;   // 2
  Point3D start;      // 10/20/30
  Point3D end;        // 11/21/31
  Point3D extrusion;  // 210/220/230
};

class Circle : public Entity {
public:
  Circle() : Entity(EntityCircle) {}
  void FillProperties() override;

  std::string name;        // 2
  Point3D center;          // 10/20/30
  Point3D extrusion;       // 210/220/230
  double radius = 0.0;     // 40
  double thickness = 0.0;  // 39
};

class Arc : public Entity {
public:
  Arc() : Entity(EntityArc) {}
  void FillProperties() override;

  std::string name;          // 2
  Point3D center;            // 10/20/30
  Point3D extrusion;         // 210/220/230
  double radius = 0.0;       // 40
  double thickness = 0.0;    // 39
  double startAngle = 0.0;   // 50, degrees
  double endAngle = 0.0;     // 51, degrees
};

class Point : public Entity {
public:
  Point() : Entity(EntityPoint) {}
  void FillProperties() override;

  std::string name;        // 2
  Point3D point;           // 10/20/30
  Point3D extrusion;       // 210/220/230
  double thickness = 0.0;  // 39
};

class Text : public Entity {
public:
  Text() : Entity(EntityText) {}
  void FillProperties() override;

  std::string name;   // 2
  Point3D insertion;  // 10/20/30
  std::string text;   // 1
};

// One block definition; owns its entities.
struct Block {
  Block() = default;
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;
  ~Block();

  std::string layer;          // 8
  std::string name;           // 2
  std::int32_t flags = 0;     // 70
  Point3D basePoint;          // 10/20/30
  std::vector<Entity*> entities;  // in file order

  // What an INSERT of this block takes from its entities, computed once their
  // flags are final (every INSERT of the block gives the same answer).
  bool summaryDone = false;
  bool anyIs2D = false;
  bool anyIs3D = false;
  bool allIs2D = true;
  bool allIs3D = true;
  // Every entity has been resolved inside an INSERT of this block: later INSERTs
  // find nothing left to do in it.
  bool entitiesResolved = false;
};

// Trims white space at both ends in place; returns the first kept character.
char* trimwhitespace(char* text);

// The reader and the drawing it holds; it owns everything it points to.
class SimpleDxf {
public:
  SimpleDxf();
  SimpleDxf(const SimpleDxf&) = delete;
  SimpleDxf& operator=(const SimpleDxf&) = delete;
  ~SimpleDxf();

  // Reads the drawing from a copy of the bytes and resolves references and layers.
  // False when the reading or the resolution fails; a failed resolution leaves its
  // reason in failureText.
  bool LoadSceneFromMemory(const std::vector<unsigned char>& data);
  bool LoadSceneFromFile(const char* path);

  bool ReadCode();
  bool ReadSections();
  bool ReadHeader();
  bool ReadTables();
  bool ReadLTypes();
  bool ReadLayers();
  bool ReadStyles();
  bool ReadAppIDs();
  bool ReadBlocks();
  bool ReadBlock(Block* block);
  bool ReadEntities();
  bool ReadPolyLine(Polyline* polyline);
  bool ReadLWPolyLine(Polyline* polyline);
  bool ReadVertex(Vertex* vertex);
  bool ReadInsert(Insert* insert);
  bool ReadLine(Line* line);
  bool ReadCircle(Circle* circle);
  bool ReadArc(Arc* arc);
  bool ReadPoint(Point* point);
  bool ReadText(Text* text);

  // Resolution of the whole drawing, and of one entity.
  bool FillProperties();
  bool FillPropRec(Entity* entity);

  Header* header = nullptr;
  Tables* tables = nullptr;
  std::map<std::string, Block*> blocks;
  std::vector<Entity*> entities;
  std::int32_t position = 0;
  std::ifstream stream;
  CodePair* current = nullptr;
  bool fromFile = false;
  std::string failureText;

private:
  bool Load();
  // The next line, trimmed, as a view into the data (or into fileLine when reading a file).
  bool ReadTextLine(std::string_view& line, std::string& fileLine);
  // The next group, read as views; `current` receives the group read last when
  // the reading ends (KeepGroup).
  bool NextGroup();
  void KeepGroup();
  // The current group's code as a number when it is written as one ("10", not "010").
  int Code() const;
  bool Is(int code, const char* value) const;
  template <class Record, class Fill>
  bool ReadTable(const char* recordType, std::map<std::string, Record*>& table, std::int32_t& max, Fill fill);
  template <class Fill>
  bool ReadFields(Entity* entity, Fill fill);
  bool ReadEntityRecord(Entity* entity);
  bool ReadVertexCount(std::int32_t& count, std::vector<Vertex>& records);
  std::int64_t RemainingBytes();
  void ClearBlocks();
  void ClearEntities();

  int currentCode_ = -1;
  std::string_view code_;
  std::string_view value_;
  std::string fileCode_;
  std::string fileValue_;
  std::int64_t fileSize_ = 0;
  // The caller's bytes while a load from memory runs; read in place, never kept.
  const unsigned char* data_ = nullptr;
  std::size_t dataSize_ = 0;
  // The points of the LWPOLYLINE being read, reused from one polyline to the next.
  std::vector<Point3D> lwPoints_;
  // Array records that POLYLINE counts may still make in this load: each needs a
  // VERTEX record of its own in the data, so together they cannot outnumber what
  // the whole data could hold.
  std::int64_t vertexRecordBudget_ = 0;
};

}  // namespace SimpleDxf
