/*
 * Reads a DXF drawing as pairs of lines, a group code and its value, into header, tables, blocks
 * and entities, then resolves references and 2D/3D flags in a second pass. NextGroup makes one
 * group current, and the section, table and entity readers all work on that shared group. A reader
 * returns with the group that ended it still current, so its caller must test that group or step
 * past it, never assume a fresh one. Maps and lists own their records through raw pointers, which
 * a unique_ptr guards until they are stored.
 */
#include "simpleDxf.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include "dxfNumbers.h"

namespace SimpleDxf {

namespace {

// Line buffer: a line holds at most this many characters.
constexpr std::size_t kMaxLine = 1023;
// Positions are signed 32-bit: larger data is refused.
constexpr std::size_t kMaxDataSize = 0x7FFFFFFF;
// The fewest bytes of a VERTEX record: "0", "VERTEX" and their line ends.
constexpr std::int64_t kMinVertexRecordBytes = 9;
// The comparison with this is strict and absolute: 0.00001 itself still counts as flat, and
// 0.00002 does not.
constexpr double kFlatEps = 1e-5;

bool IsSpace(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The line [begin, end) trimmed as trimwhitespace trims it once copied into a
// NUL-terminated buffer (`end` is already at its first zero byte, if any): white
// space off both ends.
std::string_view Trimmed(const char* begin, const char* end)
{
  while (begin != end && IsSpace(*begin))
    ++begin;
  while (end != begin && IsSpace(end[-1]))
    --end;
  return std::string_view(begin, static_cast<std::size_t>(end - begin));
}

// Codes written in the canonical decimal form; anything else is no known code.
int CodeNumber(std::string_view text)
{
  const std::size_t n = text.size();
  // "0" and "210" pass, while "010", "+10" and five-digit codes give -1, which matches no code
  // that the readers test for. With four digits at most the sum below stays under 10000 and cannot
  // overflow.
  if (n == 0 || n > 4 || (n > 1 && text[0] == '0'))
    return -1;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Sets x, y or z of a point from the groups base, base + 10 and base + 20.
bool SetCoordinate(Point3D& point, int base, int code, std::string_view value)
{
  // Base 10 takes the groups 10, 20 and 30, base 11 takes 11, 21 and 31, base 210 takes 210, 220
  // and 230. A false result says that the group is not part of this point, which lets callers try
  // several points in a row.
  if (code == base)
    point.x = ToReal(value);
  else if (code == base + 10)
    point.y = ToReal(value);
  else if (code == base + 20)
    point.z = ToReal(value);
  else
    return false;
  return true;
}

bool Above(double value)
{
  return std::fabs(value) > kFlatEps;
}

bool Slanted(const Point3D& extrusion)
{
  return Above(extrusion.x) || Above(extrusion.y) || Above(extrusion.z);
}

// The map owns its records, so they are freed before the entries go; clearing leaves no pointer to
// a freed record behind.
template <class Record>
void DeleteAll(std::map<std::string, Record*>& table)
{
  for (auto& entry : table)
    delete entry.second;
  table.clear();
}

// Keeps the first record of a name; a later one of the same name is discarded.
template <class Record>
void Store(std::map<std::string, Record*>& table, std::unique_ptr<Record>& record)
{
  if (table.find(record->name) != table.end())
    return;
  // The map gets the pointer before the unique_ptr lets go: if the insertion throws, the record is
  // still owned and gets freed. A duplicate stays with the caller's unique_ptr and is freed there.
  table.emplace(record->name, record.get());
  record.release();
}

// Gives null for a type that is not loaded, and the callers then skip its groups. Both polyline
// types become a Polyline; only the kind tells ReadEntityRecord which of the two readers to use.
std::unique_ptr<Entity> NewEntity(std::string_view name)
{
  if (name == "LINE")
    return std::make_unique<Line>();
  if (name == "LWPOLYLINE") {
    auto polyline = std::make_unique<Polyline>();
    polyline->kind = PolylineKindLWPolyline;
    return polyline;
  }
  if (name == "POLYLINE")
    return std::make_unique<Polyline>();
  if (name == "TEXT")
    return std::make_unique<Text>();
  if (name == "INSERT")
    return std::make_unique<Insert>();
  if (name == "ARC")
    return std::make_unique<Arc>();
  if (name == "CIRCLE")
    return std::make_unique<Circle>();
  if (name == "POINT")
    return std::make_unique<Point>();
  return nullptr;
}

}  // namespace

// --- records ---------------------------------------------------------------

Tables::~Tables()
{
  DeleteAll(ltypes);
  DeleteAll(layers);
  DeleteAll(styles);
  DeleteAll(appids);
}

Block::~Block()
{
  for (Entity* entity : entities)
    delete entity;
}

Polyline::~Polyline()
{
  // Vertices in vertexStore belong to it; any other vertex was made on its own.
  const std::less<const Vertex*> before;
  // The comparison goes through std::less because the built-in < gives no dependable order for
  // pointers into different allocations. With an empty store first equals last, so the test below
  // holds for every vertex and each one is deleted.
  const Vertex* first = vertexStore.data();
  const Vertex* last = first + vertexStore.size();
  for (Vertex* vertex : vertices) {
    if (before(vertex, first) || !before(vertex, last))
      delete vertex;
  }
}

void Entity::FillProperties() {}

void Vertex::FillProperties()
{
  // Either of the bits 32 and 64 is enough: flags 33 give 3D, flags 16 give 2D.
  is3D = (flags & 96) != 0;
  is2D = !is3D;
}

// The first vertex decides for the whole polyline. It comes from the counted array when that is
// filled, else from the pointer list; a polyline without vertices ends up neither 2D nor 3D.
void Polyline::FillProperties()
{
  const Vertex* first = nullptr;
  if (!vertexArray.empty() && vertexCount >= 1) {
    for (Vertex& vertex : vertexArray)
      vertex.FillProperties();
    for (Vertex& vertex : faceArray)
      vertex.FillProperties();
    first = &vertexArray.front();
  } else {
    for (Vertex* vertex : vertices)
      vertex->FillProperties();
    if (!vertices.empty())
      first = vertices.front();
  }
  is3D = first != nullptr && first->is3D;
  is2D = first != nullptr && !is3D;
}

// Needs the block pointer set and the block's entities already resolved, which FillPropRec ensures
// by finishing them first. An insert of an empty block keeps the flags it has.
void Insert::FillProperties()
{
  if (block == nullptr || block->entities.empty())
    return;
  // The block's entities are folded into its four flags once, and later inserts reuse the result:
  // 50 inserts of a block of 1000 entities cost 1000 visits here, not 50000. A block of mixed
  // content makes the insert both 2D and 3D.
  if (!block->summaryDone) {
    for (const Entity* entity : block->entities) {
      block->anyIs2D = block->anyIs2D || entity->is2D;
      block->anyIs3D = block->anyIs3D || entity->is3D;
      block->allIs2D = block->allIs2D && entity->is2D;
      block->allIs3D = block->allIs3D && entity->is3D;
    }
    block->summaryDone = true;
  }
  is3D = is3D || block->anyIs3D;
  is2D = is2D || block->anyIs2D;
  all2D = all2D && block->allIs2D;
  all3D = all3D && block->allIs3D;
}

void Line::FillProperties()
{
  is3D = Slanted(extrusion) || Above(start.z - end.z);
  is2D = !is3D;
}

void Circle::FillProperties()
{
  is3D = Slanted(extrusion);
  is2D = !is3D;
}

void Arc::FillProperties()
{
  is3D = Slanted(extrusion);
  is2D = !is3D;
}

void Point::FillProperties()
{
  is3D = Slanted(extrusion);
  is2D = !is3D;
}

void Text::FillProperties() {}

// Trims in place and returns a pointer into the same buffer, which may lie past its start, so the
// caller must keep the original pointer if it has to free the memory. Text of blanks only gives a
// pointer to the terminating zero.
char* trimwhitespace(char* text)
{
  while (IsSpace(*text))
    ++text;
  if (*text == '\0')
    return text;
  char* end = text + std::strlen(text) - 1;
  while (end > text && IsSpace(*end))
    --end;
  end[1] = '\0';
  return text;
}

// --- the drawing -----------------------------------------------------------

SimpleDxf::SimpleDxf() : header(new Header), tables(new Tables), current(new CodePair) {}

SimpleDxf::~SimpleDxf()
{
  ClearEntities();
  ClearBlocks();
  delete tables;
  delete header;
  delete current;
}

void SimpleDxf::ClearBlocks()
{
  DeleteAll(blocks);
}

void SimpleDxf::ClearEntities()
{
  for (Entity* entity : entities)
    delete entity;
  entities.clear();
}

bool SimpleDxf::LoadSceneFromMemory(const std::vector<unsigned char>& data)
{
  fromFile = false;
  position = 0;
  failureText.clear();
  // The limit is checked before anything is read, so refused data leaves the records of an earlier
  // load in place. It also keeps every offset within the 32-bit position.
  if (data.size() > kMaxDataSize)
    return false;
  // The caller's bytes are read in place: they stay alive and unchanged for the
  // whole call, and nothing read keeps a reference into them.
  data_ = data.data();
  dataSize_ = data.size();
  // 900 bytes allow 100 counted vertex records in the whole load, however many polylines ask for
  // them.
  vertexRecordBudget_ = static_cast<std::int64_t>(dataSize_) / kMinVertexRecordBytes;
  const bool ok = Load();
  data_ = nullptr;
  dataSize_ = 0;
  return ok;
}

bool SimpleDxf::LoadSceneFromFile(const char* path)
{
  fromFile = true;
  failureText.clear();
  // Closing a stream that is not open sets its fail bit, and an earlier load may have left the
  // end-of-file bit, so the state is cleared before the new open.
  stream.close();
  stream.clear();
  stream.open(path, std::ios::in | std::ios::binary);
  if (!stream.is_open())
    return false;
  fileSize_ = 0;
  // The size is found by seeking to the end. A stream that cannot do so counts as 0 bytes, which
  // leaves no budget for counted vertex records; the state is cleared afterwards so that the
  // reading can still start.
  if (stream.seekg(0, std::ios::end)) {
    const std::streamoff end = static_cast<std::streamoff>(stream.tellg());
    fileSize_ = end < 0 ? 0 : static_cast<std::int64_t>(end);
  }
  stream.clear();
  stream.seekg(0, std::ios::beg);
  vertexRecordBudget_ = fileSize_ / kMinVertexRecordBytes;
  const bool ok = Load();
  stream.close();
  return ok;
}

// The second pass runs only after the EOF group was reached, when all tables and blocks are known.
// A load that breaks off keeps the records read so far, with their references unresolved.
bool SimpleDxf::Load()
{
  // The groups are read as views into the data; the last one read is kept in
  // `current` when the reading ends.
  code_ = current->code;
  value_ = current->value;
  bool ok = false;
  try {
    ok = ReadSections();
    KeepGroup();
    if (ok)
      ok = FillProperties();
  } catch (const std::exception&) {
    // A throw can skip KeepGroup and leave the views pointing into the caller's bytes. They go
    // back to the strings of `current`, which outlive the call.
    code_ = current->code;
    value_ = current->value;
    ok = false;
  }
  return ok;
}

// Counts from just after the current group, since both of its lines are already consumed. A stream
// that cannot tell its position counts as having nothing left.
std::int64_t SimpleDxf::RemainingBytes()
{
  if (!fromFile)
    return static_cast<std::int64_t>(dataSize_) - position;
  const std::streamoff at = static_cast<std::streamoff>(stream.tellg());
  return at < 0 ? 0 : fileSize_ - static_cast<std::int64_t>(at);
}

bool SimpleDxf::ReadTextLine(std::string_view& line, std::string& fileLine)
{
  if (fromFile) {
    char buffer[kMaxLine + 1];
    // getline takes at most 1023 characters and removes the line feed; the carriage return of a CR
    // LF pair stays in the buffer and goes with the trimming.
    stream.getline(buffer, sizeof buffer);
    // A cut line of full length is still delivered; the stream gives no line after it.
    if (stream.fail() && !(stream.gcount() == static_cast<std::streamsize>(kMaxLine) && !stream.eof()))
      return false;
    // The buffer dies with this block, so the text is copied to the caller's string and the view
    // points there. strlen ends the text at a zero byte, as the memory path does.
    fileLine.assign(Trimmed(buffer, buffer + std::strlen(buffer)));
    line = fileLine;
    return true;
  }
  const std::size_t size = dataSize_;
  // The bytes AB, zero, CD, CR, LF show the path: the scan stops at offset 5, the zero at offset 2
  // ends the kept text, the line is "AB" and the position moves to 7. A line of 1030 characters is
  // given as 1023 characters, and the other 7 form the next line.
  std::size_t p = static_cast<std::size_t>(position);
  if (p >= size)
    return false;
  const unsigned char* data = data_;
  const std::size_t start = p;
  std::size_t kept = p;  // the end of the text: the line end, or the line's first zero byte
  if (data[p] == '\r') {
    ++p;
  } else if (data[p] != '\n') {
    const std::size_t limit = size - p < kMaxLine ? size : p + kMaxLine;
    std::size_t zero = limit;
    // One pass finds the line end and the first zero byte (all three are <= CR).
    while (p < limit) {
      const unsigned char c = data[p];
      if (c <= '\r') {
        if (c == '\r' || c == '\n')
          break;
        if (c == '\0' && zero == limit)
          zero = p;
      }
      ++p;
    }
    kept = zero < p ? zero : p;
    if (p < size && data[p] == '\r')
      ++p;
  }
  if (p < size && data[p] == '\n')
    ++p;
  position = static_cast<std::int32_t>(p);
  const char* text = reinterpret_cast<const char*>(data);
  line = Trimmed(text + start, text + kept);
  return true;
}

// In a file load both views point into strings that the next call overwrites, so a reader must
// copy or compare a value before it moves on. The numeric code changes only when both lines were
// read.
bool SimpleDxf::NextGroup()
{
  // A code line without its value line still replaces the code, as ReadCode always did.
  if (!ReadTextLine(code_, fileCode_) || !ReadTextLine(value_, fileValue_))
    return false;
  currentCode_ = CodeNumber(code_);
  return true;
}

// Once copied, the views point at strings this object owns, so the current group stays readable
// after the source data is gone.
void SimpleDxf::KeepGroup()
{
  current->code.assign(code_);
  current->value.assign(value_);
  code_ = current->code;
  value_ = current->value;
}

// The section readers call NextGroup directly instead, which spares them a copy into `current` for
// each group.
bool SimpleDxf::ReadCode()
{
  const bool ok = NextGroup();
  KeepGroup();
  return ok;
}

int SimpleDxf::Code() const
{
  return currentCode_;
}

bool SimpleDxf::Is(int code, const char* value) const
{
  return currentCode_ == code && value_ == value;
}

bool SimpleDxf::ReadSections()
{
  if (!NextGroup())
    return false;
  for (;;) {
    // This is the only successful way out: data that ends without an EOF group makes the load
    // fail, even if all its sections were complete.
    if (Is(0, "EOF"))
      return true;
    if (Is(0, "SECTION")) {
      do {
        if (!NextGroup())
          return false;
      } while (Code() != 2);
      const std::string_view name = value_;
      bool (SimpleDxf::*reader)() = nullptr;
      if (name == "HEADER")
        reader = &SimpleDxf::ReadHeader;
      else if (name == "TABLES")
        reader = &SimpleDxf::ReadTables;
      else if (name == "BLOCKS")
        reader = &SimpleDxf::ReadBlocks;
      else if (name == "ENTITIES")
        reader = &SimpleDxf::ReadEntities;
      if (reader != nullptr) {
        // The section readers return on their ENDSEC group, and NextGroup steps past it. The
        // `continue` then tests the new group, which may already open the next section.
        if (!(this->*reader)() || !NextGroup())
          return false;
        continue;
      }
      if (name == "CLASSES" || name == "OBJECTS" || name == "THUMBNAILIMAGE") {
        // The skip looks at the value alone, whatever its code. A section with a name not listed
        // here is passed over group by group in the outer loop.
        do {
          if (!NextGroup())
            return false;
        } while (value_ != "ENDSEC");
      }
      continue;  // the group read last is passed over below
    }
    if (!NextGroup())
      return false;
  }
}

bool SimpleDxf::ReadHeader()
{
  // The new header is made before the old one is deleted, so a failed allocation leaves the member
  // pointing at a live object. A second HEADER section replaces the first completely.
  auto fresh = std::make_unique<Header>();
  delete header;
  header = fresh.release();
  if (!NextGroup())
    return false;
  for (;;) {
    if (Is(0, "ENDSEC"))
      return true;
    if (Is(9, "$ACADVER")) {
      do {
        if (!NextGroup())
          return false;
      } while (Code() != 1 && Code() != 9);
      header->acadver = value_;
      // Stops on the next variable name or on a group 0 and leaves it current. The outer loop has
      // to test it without reading on, because it may be $EXTMIN or ENDSEC.
      while (Code() != 9 && Code() != 0) {
        if (!NextGroup())
          return false;
      }
      continue;
    }
    Point3D* point = nullptr;
    if (Code() == 9) {
      const std::string_view name = value_;
      if (name == "$INSBASE")
        point = &header->insbase;
      else if (name == "$EXTMIN")
        point = &header->extmin;
      else if (name == "$EXTMAX")
        point = &header->extmax;
    }
    if (point != nullptr) {
      // Coordinates may come in any order, other codes are ignored, and one that is missing keeps
      // the value from the fresh header.
      for (;;) {
        if (!NextGroup())
          return false;
        if (Code() == 9 || Code() == 0)
          break;
        SetCoordinate(*point, 10, Code(), value_);
      }
      continue;
    }
    if (!NextGroup())
      return false;
  }
}

bool SimpleDxf::ReadTables()
{
  // Replacing all tables is possible here because entities carry just layer names while reading;
  // their layer pointers are looked up in the second pass.
  auto fresh = std::make_unique<Tables>();
  delete tables;
  tables = fresh.release();
  if (!NextGroup())
    return false;
  for (;;) {
    if (Is(0, "ENDSEC"))
      return true;
    if (Is(0, "TABLE")) {
      do {
        if (!NextGroup())
          return false;
      } while (Code() != 2);
      const std::string_view name = value_;
      bool (SimpleDxf::*reader)() = nullptr;
      if (name == "LTYPE")
        reader = &SimpleDxf::ReadLTypes;
      else if (name == "LAYER")
        reader = &SimpleDxf::ReadLayers;
      else if (name == "STYLE")
        reader = &SimpleDxf::ReadStyles;
      else if (name == "APPID")
        reader = &SimpleDxf::ReadAppIDs;
      if (reader != nullptr) {
        if (!(this->*reader)() || !NextGroup())
          return false;
        continue;
      }
      if (name == "BLOCK_RECORD" || name == "DIMSTYLE" || name == "UCS" || name == "VIEW" || name == "VPORT") {
        do {
          if (!NextGroup())
            return false;
        } while (value_ != "ENDTAB");
      }
      continue;  // the group read last is passed over below
    }
    if (!NextGroup())
      return false;
  }
}

// Shared loop of the four loaded tables: it finds the records, and `fill` stores one group in a
// record. It returns on ENDTAB, which ReadTables then steps past.
template <class Record, class Fill>
bool SimpleDxf::ReadTable(const char* recordType, std::map<std::string, Record*>& table, std::int32_t& max, Fill fill)
{
  if (!NextGroup())
    return false;
  // A table that occurs twice in the section is replaced by its later version, not merged with it.
  DeleteAll(table);
  for (;;) {
    if (Is(0, "ENDTAB"))
      return true;
    if (Is(0, recordType)) {
      auto record = std::make_unique<Record>();
      for (;;) {
        if (!NextGroup())
          return false;
        // The group 0 that ends a record is often the start of the next one. It stays current and
        // is tested again after the record is stored, so adjacent records are not lost.
        if (Code() == 0)
          break;
        fill(*record, Code(), value_);
      }
      Store(table, record);
      continue;
    }
    // Only a group 70 outside the records arrives here; inside a record the same code goes to
    // `fill` and becomes its flags.
    if (Code() == 70)
      max = ToInt(value_);
    if (!NextGroup())
      return false;
  }
}

bool SimpleDxf::ReadLTypes()
{
  return ReadTable("LTYPE", tables->ltypes, tables->ltypeMax, [](LType& r, int code, std::string_view v) {
    switch (code) {
    case 2: r.name = v; break;
    case 70: r.flags = ToInt(v); break;
    case 3: r.description = v; break;
    case 72: r.alignment = ToInt(v); break;
    case 73: r.count = ToInt(v); break;
    case 40: r.length = ToReal(v); break;
    // Each group 49 appends one element, so the list grows with what is really there; the count of
    // group 73 is kept as read and sizes nothing.
    case 49: r.elements.push_back(ToReal(v)); break;
    default: break;
    }
  });
}

bool SimpleDxf::ReadLayers()
{
  return ReadTable("LAYER", tables->layers, tables->layerMax, [](Layer& r, int code, std::string_view v) {
    switch (code) {
    case 2: r.name = v; break;
    case 70: r.flags = ToInt(v); break;
    case 62: r.color = ToInt(v); break;
    case 6: r.linetype = v; break;
    default: break;
    }
  });
}

bool SimpleDxf::ReadStyles()
{
  return ReadTable("STYLE", tables->styles, tables->styleMax, [](Style& r, int code, std::string_view v) {
    switch (code) {
    case 2: r.name = v; break;
    case 70: r.flags = ToInt(v); break;
    case 40: r.height = ToReal(v); break;
    case 41: r.width = ToReal(v); break;
    case 50: r.oblique = ToReal(v); break;
    case 71: r.genFlags = ToInt(v); break;
    case 42: r.lastHeight = ToReal(v); break;
    case 3: r.font = v; break;
    case 4: r.bigFont = v; break;
    default: break;
    }
  });
}

bool SimpleDxf::ReadAppIDs()
{
  return ReadTable("APPID", tables->appids, tables->appidMax, [](AppID& r, int code, std::string_view v) {
    switch (code) {
    case 2: r.name = v; break;
    case 70: r.flags = ToInt(v); break;
    default: break;
    }
  });
}

// ReadBlock returns on ENDBLK, and the read at the loop's end steps past it. Groups that follow
// ENDBLK match neither test and are passed over.
bool SimpleDxf::ReadBlocks()
{
  ClearBlocks();
  if (!NextGroup())
    return false;
  for (;;) {
    if (Is(0, "ENDSEC"))
      return true;
    if (Is(0, "BLOCK")) {
      auto block = std::make_unique<Block>();
      if (!ReadBlock(block.get()))
        return false;
      Store(blocks, block);
    }
    if (!NextGroup())
      return false;
  }
}

bool SimpleDxf::ReadBlock(Block* block)
{
  if (!NextGroup())
    return false;
  // Groups before the first group 0 describe the block itself; from there on it holds entities
  // until ENDBLK.
  while (Code() != 0) {
    const std::string_view v = value_;
    switch (Code()) {
    case 8: block->layer = v; break;
    case 2: block->name = v; break;
    case 70: block->flags = ToInt(v); break;
    default: SetCoordinate(block->basePoint, 10, Code(), v); break;
    }
    if (!NextGroup())
      return false;
  }
  for (;;) {
    // The value alone is tested because the current group has code 0 at each turn: the header
    // loop, the entity readers and the skip below all stop on one.
    if (value_ == "ENDBLK")
      return true;
    std::unique_ptr<Entity> entity = NewEntity(value_);
    if (entity) {
      if (!ReadEntityRecord(entity.get()))
        return false;
      // The list takes the pointer before the unique_ptr releases it, so an exception from a
      // growing list does not leak the entity.
      block->entities.push_back(entity.get());
      entity.release();
      continue;
    }
    do {
      if (!NextGroup())
        return false;
    } while (Code() != 0);
  }
}

bool SimpleDxf::ReadEntities()
{
  ClearEntities();
  if (!NextGroup())
    return false;
  for (;;) {
    if (Is(0, "ENDSEC"))
      return true;
    if (Code() == 0) {
      std::unique_ptr<Entity> entity = NewEntity(value_);
      if (entity) {
        if (!ReadEntityRecord(entity.get()))
          return false;
        entities.push_back(entity.get());
        entity.release();
        // The entity reader already stands on the group 0 after its record. Reading another group
        // here would swallow the start of the next entity or ENDSEC.
        continue;
      }
    }
    if (!NextGroup())
      return false;
  }
}

// The casts rely on the type tag matching the class that NewEntity made. Success leaves the next
// group 0 current, whichever reader ran.
bool SimpleDxf::ReadEntityRecord(Entity* entity)
{
  switch (entity->type) {
  case EntityPolyline: {
    Polyline* polyline = static_cast<Polyline*>(entity);
    return polyline->kind == PolylineKindLWPolyline ? ReadLWPolyLine(polyline) : ReadPolyLine(polyline);
  }
  case EntityInsert: return ReadInsert(static_cast<Insert*>(entity));
  case EntityLine: return ReadLine(static_cast<Line*>(entity));
  case EntityCircle: return ReadCircle(static_cast<Circle*>(entity));
  case EntityArc: return ReadArc(static_cast<Arc*>(entity));
  case EntityPoint: return ReadPoint(static_cast<Point*>(entity));
  case EntityText: return ReadText(static_cast<Text*>(entity));
  case EntityVertex: return ReadVertex(static_cast<Vertex*>(entity));
  default: return false;
  }
}

// Enters on the group 0 that names the entity and reads up to the next one. Group 8, the layer, is
// handled here for all entities, so a `fill` never sees it.
template <class Fill>
bool SimpleDxf::ReadFields(Entity* entity, Fill fill)
{
  if (!NextGroup())
    return false;
  while (Code() != 0) {
    if (Code() == 8)
      entity->layerName = value_;
    else
      fill(Code(), value_);
    if (!NextGroup())
      return false;
  }
  return true;
}

bool SimpleDxf::ReadVertex(Vertex* vertex)
{
  // Codes 71, 72 and 73 go to faceIndices 0, 1 and 2; the range test keeps the index inside those
  // three.
  return ReadFields(vertex, [vertex](int code, std::string_view v) {
    if (code == 62)
      vertex->color = ToInt(v);
    else if (code == 70)
      vertex->flags = ToInt(v);
    else if (code >= 71 && code <= 73)
      vertex->faceIndices[code - 71] = ToInt(v);
    else
      SetCoordinate(vertex->point, 10, code, v);
  });
}

bool SimpleDxf::ReadInsert(Insert* insert)
{
  return ReadFields(insert, [insert](int code, std::string_view v) {
    switch (code) {
    // Only the name is stored, since the block may not have been read yet; FillPropRec finds the
    // block and sets the pointer.
    case 2: insert->blockName = v; break;
    case 41: insert->scaleX = ToReal(v); break;
    case 42: insert->scaleY = ToReal(v); break;
    case 43: insert->scaleZ = ToReal(v); break;
    default: SetCoordinate(insert->insertion, 10, code, v); break;
    }
  });
}

bool SimpleDxf::ReadLine(Line* line)
{
  // The three bases share no code: 20 is the start's y, 21 the end's y and 220 the extrusion's y,
  // so the order of the attempts does not matter.
  return ReadFields(line, [line](int code, std::string_view v) {
    if (code == 2)
      line->name = v;
    else if (!SetCoordinate(line->start, 10, code, v) && !SetCoordinate(line->end, 11, code, v))
      SetCoordinate(line->extrusion, 210, code, v);
  });
}

bool SimpleDxf::ReadCircle(Circle* circle)
{
  return ReadFields(circle, [circle](int code, std::string_view v) {
    if (code == 2)
      circle->name = v;
    else if (code == 40)
      circle->radius = ToReal(v);
    else if (code == 39)
      circle->thickness = ToReal(v);
    else if (!SetCoordinate(circle->center, 10, code, v))
      SetCoordinate(circle->extrusion, 210, code, v);
  });
}

bool SimpleDxf::ReadArc(Arc* arc)
{
  return ReadFields(arc, [arc](int code, std::string_view v) {
    if (code == 2)
      arc->name = v;
    else if (code == 40)
      arc->radius = ToReal(v);
    else if (code == 39)
      arc->thickness = ToReal(v);
    else if (code == 50)
      arc->startAngle = ToReal(v);
    else if (code == 51)
      arc->endAngle = ToReal(v);
    else if (!SetCoordinate(arc->center, 10, code, v))
      SetCoordinate(arc->extrusion, 210, code, v);
  });
}

bool SimpleDxf::ReadPoint(Point* point)
{
  return ReadFields(point, [point](int code, std::string_view v) {
    if (code == 2)
      point->name = v;
    else if (code == 39)
      point->thickness = ToReal(v);
    else if (!SetCoordinate(point->point, 10, code, v))
      SetCoordinate(point->extrusion, 210, code, v);
  });
}

bool SimpleDxf::ReadText(Text* text)
{
  return ReadFields(text, [text](int code, std::string_view v) {
    if (code == 2)
      text->name = v;
    else if (code == 1)
      text->text = v;
    else
      SetCoordinate(text->insertion, 10, code, v);
  });
}

bool SimpleDxf::ReadVertexCount(std::int32_t& count, std::vector<Vertex>& records)
{
  // With 900 bytes left, 100 records pass (899 bytes needed) and 101 do not (908). The 1 taken off
  // allows for a last line without a line end, and the 64-bit product keeps a huge count from
  // overflowing.
  const std::int32_t n = ToInt(value_);
  // Each record needs a VERTEX record of its own in the rest of the data.
  if (n < 0 || std::int64_t(n) * kMinVertexRecordBytes - 1 > RemainingBytes() || n > vertexRecordBudget_)
    return false;
  // The remaining bytes alone would let many polylines claim the same data, so each accepted count
  // also draws on one budget for the load. It is taken before the allocation.
  vertexRecordBudget_ -= n;
  count = n;
  records = std::vector<Vertex>(static_cast<std::size_t>(n));
  return true;
}

bool SimpleDxf::ReadPolyLine(Polyline* polyline)
{
  auto atVertex = [this] { return Is(0, "VERTEX"); };
  if (!NextGroup())
    return false;
  for (;;) {
    if (Code() == 0) {
      // Any other entity or ENDSEC ends the polyline and stays current for the caller.
      if (value_ != "VERTEX")
        return true;
      // The counts of groups 71 and 72 must come before the first VERTEX, as they size the arrays
      // filled here. With counts 4 and 2, the first four records go to vertexArray and the next
      // two to faceArray.
      if (polyline->vertexCount > 0) {
        // The records fill the arrays; a record that is not a VERTEX ends them early.
        for (std::int32_t i = 0; i < polyline->vertexCount && atVertex(); ++i) {
          if (!ReadVertex(&polyline->vertexArray[static_cast<std::size_t>(i)]))
            return false;
        }
        for (std::int32_t i = 0; i < polyline->faceCount && atVertex(); ++i) {
          if (!ReadVertex(&polyline->faceArray[static_cast<std::size_t>(i)]))
            return false;
        }
      } else {
        // Without a vertex array the records go into the list, up to SEQEND; a group
        // "0" of another entity ends them too, so that entity is not swallowed.
        while (value_ != "SEQEND" && atVertex()) {
          auto vertex = std::make_unique<Vertex>();
          if (!ReadVertex(vertex.get()))
            return false;
          // These vertices are allocated one by one and lie outside vertexStore, which is how the
          // destructor knows to delete them.
          polyline->vertices.push_back(vertex.get());
          vertex.release();
        }
      }
      // SEQEND is stepped over by the read at the end of the loop. Another group 0 goes back to
      // the top untouched, where its value is judged.
      if (!Is(0, "SEQEND"))
        continue;
    } else {
      const std::string_view v = value_;
      switch (Code()) {
      case 8: polyline->layerName = v; break;
      case 70: polyline->flags = ToInt(v); break;
      case 71:
        if (!ReadVertexCount(polyline->vertexCount, polyline->vertexArray))
          return false;
        break;
      case 72:
        if (!ReadVertexCount(polyline->faceCount, polyline->faceArray))
          return false;
        break;
      default: SetCoordinate(polyline->elevation, 10, Code(), v); break;
      }
    }
    if (!NextGroup())
      return false;
  }
}

bool SimpleDxf::ReadLWPolyLine(Polyline* polyline)
{
  // Vertices by group code: each 10 starts one, the first 20 after it sets its y.
  // Width, bulge and identifier groups (40, 41, 42, 91) and any other group between
  // the first vertex and the last one are passed over. The count of group 90 only
  // limits how many vertices are kept: nothing is made for vertices that the data
  // does not hold.
  std::size_t count = 0;
  bool awaitingY = false;
  // The scratch list is a member, so its memory is reused from one polyline to the next.
  std::vector<Point3D>& points = lwPoints_;
  points.clear();
  if (!NextGroup())
    return false;
  while (Code() != 0) {
    const int code = Code();
    const std::string_view v = value_;
    // With a count of 3, groups 8 and 70 are ignored from the first 10 until the third vertex has
    // its y, and are accepted again after that.
    const bool inList = !points.empty() && (points.size() < count || awaitingY);
    if (code == 10 && points.size() < count) {
      points.push_back(Point3D{ToReal(v), 0.0, 0.0});
      awaitingY = true;
    } else if (code == 20 && awaitingY) {
      points.back().y = ToReal(v);
      awaitingY = false;
    } else if (!inList) {
      switch (code) {
      case 8: polyline->layerName = v; break;
      case 70: polyline->flags = ToInt(v); break;
      case 90:
        // The limit is fixed once a vertex exists. A negative count becomes 0, and with a limit of
        // 0 no group 10 starts a vertex.
        if (points.empty())
          count = static_cast<std::size_t>(std::max<std::int32_t>(ToInt(v), 0));
        break;
      default: break;
      }
    }
    if (!NextGroup())
      return false;
  }
  // One block of records for all vertices of the polyline.
  polyline->vertexStore.resize(points.size());
  polyline->vertices.reserve(polyline->vertices.size() + points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    polyline->vertexStore[i].point = points[i];
    // The store already has its final size, so these addresses hold; growing it later would leave
    // the list with dangling pointers.
    polyline->vertices.push_back(&polyline->vertexStore[i]);
  }
  return true;
}

// --- resolution ------------------------------------------------------------

bool SimpleDxf::FillProperties()
{
  // Block contents come first, including those of blocks that no entity inserts, so a bad
  // reference in an unused block also fails the load.
  for (auto& entry : blocks) {
    for (Entity* entity : entry.second->entities) {
      if (!FillPropRec(entity))
        return false;
    }
  }
  for (Entity* entity : entities) {
    if (!FillPropRec(entity))
      return false;
  }
  return true;
}

bool SimpleDxf::FillPropRec(Entity* entity)
{
  // Blocks may nest to any depth, so the resolution keeps its own stack instead of
  // recursing; it visits the entities in the same order as a recursion would.
  struct Frame {
    Entity* entity;
    Insert* insert;        // set when the entity is an INSERT
    std::size_t next;      // the next entity of the insert's block
    Entity* child;         // the block entity being resolved
  };
  std::vector<Frame> stack;
  auto enter = [&](Entity* e) {
    Frame frame{e, nullptr, 0, nullptr};
    if (e->type == EntityInsert) {
      Insert* insert = static_cast<Insert*>(e);
      // Block names must match exactly. An unknown one stops the whole resolution, while an
      // unknown layer name further down does not.
      const auto found = blocks.find(insert->blockName);
      if (found == blocks.end()) {
        failureText = "unknown reference";
        return false;
      }
      insert->block = found->second;
      frame.insert = insert;
    }
    stack.push_back(frame);
    return true;
  };
  if (!enter(entity))
    return false;
  while (!stack.empty()) {
    Frame& top = stack.back();
    // A frame that is on top again with a child set has just had that child finished. Only now is
    // the child marked resolved, so while its own block was being walked it still counted as in
    // progress.
    if (top.child != nullptr) {
      top.child->visitState = Resolved;
      top.child = nullptr;
    }
    Block* block = top.insert != nullptr ? top.insert->block : nullptr;
    // A block whose entities were all resolved by an earlier INSERT is not walked again.
    if (block != nullptr && !block->entitiesResolved && top.next < block->entities.size()) {
      // The index moves on before the child is entered, so the walk resumes with the next sibling
      // once the child is done.
      Entity* child = block->entities[top.next++];
      if (child->visitState == Resolved)
        continue;
      // Meeting an entity still in progress means that its block contains itself. The entity the
      // walk started from is not marked, so for a block that inserts itself the first meeting
      // enters the insert again and the second one reports the circle.
      if (child->visitState == BeingResolved) {
        failureText = "Circular references!";
        return false;
      }
      // State and child are set before `enter`, because pushing a frame may move the stack's
      // storage and invalidate `top`.
      child->visitState = BeingResolved;
      top.child = child;
      if (!enter(child))  // `top` is not used after this
        return false;
      continue;
    }
    if (block != nullptr)
      block->entitiesResolved = true;
    // The pointer is copied out before the pop destroys the frame. By now the entities of an
    // insert's block have their flags, which the insert's FillProperties sums up.
    Entity* done = top.entity;
    stack.pop_back();
    // A block entity can get here twice, once as a start and once as a child of an insert, so
    // FillProperties must give the same result when repeated.
    done->FillProperties();
    const auto layer = tables->layers.find(done->layerName);
    if (layer != tables->layers.end())
      done->layer = layer->second;
  }
  return true;
}

}  // namespace SimpleDxf
