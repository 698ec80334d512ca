#include "BaseMap2D.h"

#include <cmath>
#include <cstring>
#include <cstdint>
#include <exception>
#include <limits>
#include <map>
#include <set>
#include <string>
#include "BinFileHelper.h"
#include "ElementHelpers.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Two points closer than this in x and in y make no line.
constexpr double kDegenerate = 1e-5;
// Blocks inserted into blocks multiply: a small file can stand for more
// elements than any project holds. A base map that would make more elements
// than this, or visit more entities, is not drawn at all.
constexpr std::uint64_t kMaxBaseMapElements = 5000000;
constexpr std::uint64_t kMaxVisitedEntities = 10000000;

// The drawing of one base map: whether it has stopped, and how many entities
// it has handled.
struct DrawState {
  bool stopped = false;
  std::uint64_t visited = 0;
};

std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b)
{
  return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

// What the drawing of an entity, a block or the whole base map makes, with
// the inserts expanded: elements, entities visited, and how it ends (an
// entity of another kind ends its top-level entity, a stopping failure the
// whole drawing).
struct DrawCount {
  enum End { Done, Invalid, Stopped };
  std::uint64_t elements = 0;
  std::uint64_t visits = 0;
  End end = Done;

  void Add(const DrawCount& other)
  {
    elements = SaturatingAdd(elements, other.elements);
    visits = SaturatingAdd(visits, other.visits);
    end = other.end;
  }
};

API_Coord Moved(API_Coord3D offset, double x, double y)
{
  return {x + offset.x, y + offset.y};
}

bool Finite(const API_Coord& c)
{
  return std::isfinite(c.x) && std::isfinite(c.y);
}

// Creates the element from the host's defaults of its type after `set` has
// put its geometry in; a geometry that is not finite is refused here.
template <class Set>
void MakeElement(API_ElemTypeID type, int layer, Set set)
{
  API_Element element;
  std::memset(&element, 0, sizeof element);  // the whole record: {} may clear only the header
  API_ElementMemo memo = {};
  kelto::ElementHelpers::SetTypeId(element, type);
  ACAPI_Element_GetDefaults(&element, &memo);
  GSErrCode err = set(element, memo) ? NoError : APIERR_BADPARS;
  if (err == NoError) {
    element.header.layer = static_cast<Int32>(layer);
    err = ACAPI_Element_Create(&element, &memo);
  }
  if (err != NoError)
    ACAPI_WriteReport("Error while placing TOLVANE geometries: %d", true, static_cast<int>(err));
  ACAPI_DisposeElemMemoHdls(&memo);
}

template <class T>
T** NewHandle(std::size_t count)
{
  return reinterpret_cast<T**>(BMAllocateHandle(static_cast<GSSize>(count * sizeof(T)), ALLOCATE_CLEAR, 0));
}

template <class T>
void Replace(T**& slot, T** handle)
{
  GSHandle old = reinterpret_cast<GSHandle>(slot);
  BMKillHandle(&old);
  slot = handle;
}

bool Degenerate(double x1, double y1, double x2, double y2)
{
  return std::fabs(x2 - x1) < kDegenerate && std::fabs(y2 - y1) < kDegenerate;
}

// The layer rule of an entity that is not an insert: -1 to skip it.
int LayerOf(const SimpleDxf::Entity& entity, int given)
{
  if (entity.layerName == "DEFAULT")
    return -1;
  if (!entity.layerName.empty())
    return static_cast<int>(FindOrCreateLayer(entity.layerName));
  return given;
}

int DrawLeaf(SimpleDxf::Entity* entity, int given, API_Coord3D offset, DrawState& state)
{
  const int layer = LayerOf(*entity, given);
  if (layer < 0)
    return 0;
  switch (entity->type) {
    case SimpleDxf::EntityPolyline: {
      auto* polyline = static_cast<SimpleDxf::Polyline*>(entity);
      if (polyline->vertexCount > 0) {
        ACAPI_WriteReport("MVertices in 2D object.", true);
        state.stopped = true;
        return 0;
      }
      std::vector<SimpleDxf::Vertex*>& vertices = polyline->vertices;
      if (vertices.empty())
        return 0;
      if (vertices.size() == 2) {
        const SimpleDxf::Point3D& a = vertices[0]->point;
        const SimpleDxf::Point3D& b = vertices[1]->point;
        if (!Degenerate(a.x, a.y, b.x, b.y))
          DrawLine(layer, offset, a.x, a.y, b.x, b.y);
      } else {
        DrawPolyLine(layer, offset, static_cast<int>(polyline->kind), polyline->flags, vertices);
      }
      return 1;
    }
    case SimpleDxf::EntityLine: {
      auto* line = static_cast<SimpleDxf::Line*>(entity);
      if (!Degenerate(line->start.x, line->start.y, line->end.x, line->end.y))
        DrawLine(layer, offset, line->start.x, line->start.y, line->end.x, line->end.y);
      return 1;
    }
    case SimpleDxf::EntityCircle: {
      auto* circle = static_cast<SimpleDxf::Circle*>(entity);
      DrawCircle(layer, offset, circle->center.x, circle->center.y, circle->radius);
      return 1;
    }
    case SimpleDxf::EntityArc: {
      auto* arc = static_cast<SimpleDxf::Arc*>(entity);
      DrawArc(layer, offset, arc->center.x, arc->center.y, arc->radius, arc->startAngle, arc->endAngle);
      return 1;
    }
    case SimpleDxf::EntityPoint:
      return 1;
    case SimpleDxf::EntityText: {
      auto* text = static_cast<SimpleDxf::Text*>(entity);
      DrawText(layer, offset, text->insertion.x, text->insertion.y, text->text.c_str());
      return 1;
    }
    default:
      ACAPI_WriteReport("invalid 2D item", true);
      return -1;
  }
}

// What DrawLeaf makes of an entity that is not an insert, without drawing it.
DrawCount CountLeaf(const SimpleDxf::Entity& entity)
{
  DrawCount count;
  count.visits = 1;
  if (entity.type == SimpleDxf::EntityVertex || entity.layerName == "DEFAULT")
    return count;
  switch (entity.type) {
    case SimpleDxf::EntityPolyline: {
      const auto& polyline = static_cast<const SimpleDxf::Polyline&>(entity);
      if (polyline.vertexCount > 0) {
        count.end = DrawCount::Stopped;
      } else if (polyline.vertices.size() == 2) {
        const SimpleDxf::Point3D& a = polyline.vertices[0]->point;
        const SimpleDxf::Point3D& b = polyline.vertices[1]->point;
        count.elements = Degenerate(a.x, a.y, b.x, b.y) ? 0 : 1;
      } else {
        count.elements = polyline.vertices.empty() ? 0 : 1;
      }
      return count;
    }
    case SimpleDxf::EntityLine: {
      const auto& line = static_cast<const SimpleDxf::Line&>(entity);
      count.elements = Degenerate(line.start.x, line.start.y, line.end.x, line.end.y) ? 0 : 1;
      return count;
    }
    case SimpleDxf::EntityCircle:
    case SimpleDxf::EntityArc:
    case SimpleDxf::EntityText:
      count.elements = 1;
      return count;
    case SimpleDxf::EntityPoint:
      return count;
    default:
      count.end = DrawCount::Invalid;
      return count;
  }
}

// Counts the base map's entities with every block counted once, however often
// it is inserted; blocks nest to any depth, so the walk keeps its own stack.
class DrawCounter {
public:
  DrawCount Entity(const SimpleDxf::Entity& entity)
  {
    if (entity.type != SimpleDxf::EntityInsert)
      return CountLeaf(entity);
    const auto& insert = static_cast<const SimpleDxf::Insert&>(entity);
    DrawCount count;
    count.visits = 1;
    if (insert.block == nullptr) {
      count.end = DrawCount::Stopped;
      return count;
    }
    count.Add(Block(*insert.block));
    return count;
  }

private:
  struct Frame {
    const SimpleDxf::Block* block;
    std::size_t next;
    DrawCount count;
  };

  DrawCount Block(const SimpleDxf::Block& root)
  {
    std::vector<Frame> stack;
    stack.push_back({&root, 0, {}});
    for (;;) {
      Frame& top = stack.back();
      const bool ended = top.count.end != DrawCount::Done || top.next >= top.block->entities.size();
      if (ended) {
        const DrawCount done = top.count;
        blocks_[top.block] = done;
        stack.pop_back();
        if (stack.empty())
          return done;
        DrawCount insert;
        insert.visits = 1;
        insert.Add(done);
        stack.back().count.Add(insert);
        continue;
      }
      const SimpleDxf::Entity& entity = *top.block->entities[top.next++];
      const auto* insert = entity.type == SimpleDxf::EntityInsert
                               ? static_cast<const SimpleDxf::Insert*>(&entity)
                               : nullptr;
      if (insert == nullptr || insert->block == nullptr) {
        top.count.Add(Entity(entity));
        continue;
      }
      const auto known = blocks_.find(insert->block);
      if (known != blocks_.end()) {
        DrawCount count;
        count.visits = 1;
        count.Add(known->second);
        top.count.Add(count);
        continue;
      }
      if (!entered_.insert(insert->block).second) {
        // A block that inserts itself would never end: counted as too large.
        DrawCount endless;
        endless.elements = std::numeric_limits<std::uint64_t>::max();
        endless.visits = endless.elements;
        endless.end = DrawCount::Stopped;
        top.count.Add(endless);
        continue;
      }
      stack.push_back({insert->block, 0, {}});
    }
  }

  std::map<const SimpleDxf::Block*, DrawCount> blocks_;
  std::set<const SimpleDxf::Block*> entered_;
};

// True when the drawing keeps to the limits; otherwise reports what it would
// make, and nothing of it is to be drawn.
bool BaseMapFits(const SimpleDxf::SimpleDxf& drawing)
{
  DrawCounter counter;
  DrawCount total;
  for (const SimpleDxf::Entity* entity : drawing.entities) {
    total.Add(counter.Entity(*entity));
    if (total.end == DrawCount::Stopped)
      break;
  }
  if (total.elements > kMaxBaseMapElements) {
    ACAPI_WriteReport("The base map is not drawn: it would make %s elements, more than %s.", true,
                      std::to_string(total.elements).c_str(), std::to_string(kMaxBaseMapElements).c_str());
    return false;
  }
  if (total.visits > kMaxVisitedEntities) {
    ACAPI_WriteReport("The base map is not drawn: its blocks repeat into %s entities, more than %s.", true,
                      std::to_string(total.visits).c_str(), std::to_string(kMaxVisitedEntities).c_str());
    return false;
  }
  return true;
}

// One top-level entity. Inserts nest to any depth, so their blocks are walked
// with a stack of their own, in the order a recursion would take.
int DrawTopEntity(SimpleDxf::Entity* entity, int layer, API_Coord3D offset, DrawState& state)
{
  struct Frame {
    const SimpleDxf::Block* block;
    std::size_t next;
    API_Coord3D offset;
  };
  std::vector<Frame> stack;
  int sum = 0;
  SimpleDxf::Entity* current = entity;
  API_Coord3D currentOffset = offset;
  for (;;) {
    if (current != nullptr) {
      // The drawing is counted before it starts; this only bounds a single
      // entity drawn on its own.
      if (++state.visited > kMaxVisitedEntities) {
        ACAPI_WriteReport("The base map is not drawn: its blocks repeat into more than %s entities.", true,
                          std::to_string(kMaxVisitedEntities).c_str());
        state.stopped = true;
        return sum;
      }
      if (current->type == SimpleDxf::EntityVertex) {
        // Counts nothing.
      } else if (current->type == SimpleDxf::EntityInsert) {
        auto* insert = static_cast<SimpleDxf::Insert*>(current);
        if (insert->block == nullptr) {
          ACAPI_WriteReport("No block in insert command", true);
          state.stopped = true;
          return sum;
        }
        const API_Coord3D inner = {currentOffset.x + insert->insertion.x, currentOffset.y + insert->insertion.y,
                                   currentOffset.z + insert->insertion.z};
        stack.push_back({insert->block, 0, inner});
      } else {
        const int drawn = DrawLeaf(current, layer, currentOffset, state);
        if (drawn < 0)
          return -1;
        if (state.stopped)
          return sum;
        sum += drawn;
      }
      current = nullptr;
    }
    if (stack.empty())
      return sum;
    Frame& top = stack.back();
    if (top.next < top.block->entities.size()) {
      current = top.block->entities[top.next++];
      currentOffset = top.offset;
    } else {
      stack.pop_back();
    }
  }
}

}  // namespace

Int32 FindOrCreateLayer(std::string name)
{
  API_Attribute layer;
  std::memset(&layer, 0, sizeof layer);  // the whole record: {} may clear only the header
  layer.header.typeID = API_LayerID;
  // At most 254 bytes, never half of a character.
  CHTruncate(name.c_str(), layer.header.name, 255);
  if (ACAPI_Attribute_Search(&layer.header) != NoError)
    ACAPI_Attribute_Create(&layer, nullptr);
  return layer.header.index;
}

int DrawEntity(SimpleDxf::Entity* entity, int layer, API_Coord3D offset)
{
  DrawState state;
  return DrawTopEntity(entity, layer, offset, state);
}

void DrawLine(int layer, API_Coord3D offset, double x1, double y1, double x2, double y2)
{
  MakeElement(API_LineID, layer, [&](API_Element& element, API_ElementMemo&) {
    element.line.begC = Moved(offset, x1, y1);
    element.line.endC = Moved(offset, x2, y2);
    return Finite(element.line.begC) && Finite(element.line.endC);
  });
}

void DrawPolyLine(int layer, API_Coord3D offset, int kind, int flags, std::vector<SimpleDxf::Vertex*>& vertices)
{
  const std::size_t n = vertices.size();
  const bool closed = (kind == SimpleDxf::PolylineKindPolyline || kind == SimpleDxf::PolylineKindLWPolyline) &&
                      n >= 3 && (flags & 1) != 0;
  const std::size_t coordCount = n + (closed ? 1 : 0);
  MakeElement(API_PolyLineID, layer, [&](API_Element& element, API_ElementMemo& memo) {
    API_Coord** coords = NewHandle<API_Coord>(coordCount + 1);
    Int32** ends = NewHandle<Int32>(2);
    API_PolyArc** arcs = NewHandle<API_PolyArc>(0);
    Replace(memo.coords, coords);
    Replace(memo.pends, ends);
    Replace(memo.parcs, arcs);
    if (coords == nullptr || ends == nullptr || arcs == nullptr)
      return false;
    bool finite = true;
    for (std::size_t i = 0; i < n; ++i) {
      (*coords)[i + 1] = Moved(offset, vertices[i]->point.x, vertices[i]->point.y);
      finite = finite && Finite((*coords)[i + 1]);
    }
    if (closed)
      (*coords)[n + 1] = (*coords)[1];
    (*ends)[0] = 0;
    (*ends)[1] = static_cast<Int32>(coordCount);
    element.polyLine.poly.nCoords = static_cast<Int32>(coordCount);
    element.polyLine.poly.nSubPolys = 1;
    element.polyLine.poly.nArcs = 0;
    return finite;
  });
}

void DrawCircle(int layer, API_Coord3D offset, double x, double y, double radius)
{
  MakeElement(API_CircleID, layer, [&](API_Element& element, API_ElementMemo&) {
    element.circle.origC = Moved(offset, x, y);
    element.circle.r = radius;
    return Finite(element.circle.origC) && std::isfinite(radius);
  });
}

void DrawArc(int layer, API_Coord3D offset, double x, double y, double radius, double startAngle, double endAngle)
{
  MakeElement(API_ArcID, layer, [&](API_Element& element, API_ElementMemo&) {
    element.arc.origC = Moved(offset, x, y);
    element.arc.r = radius;
    element.arc.begAng = startAngle * kPi / 180.0;
    element.arc.endAng = endAngle * kPi / 180.0;
    return Finite(element.arc.origC) && std::isfinite(radius) && std::isfinite(element.arc.begAng) &&
           std::isfinite(element.arc.endAng);
  });
}

void DrawText(int layer, API_Coord3D offset, double x, double y, const char* text)
{
  const std::size_t length = std::strlen(text);
  char** content = NewHandle<char>(length + 1);
  // A text whose memory cannot be had is left out.
  if (content == nullptr)
    return;
  std::memcpy(*content, text, length);
  MakeElement(API_TextID, layer, [&](API_Element& element, API_ElementMemo& memo) {
    Replace(memo.textContent, content);
    element.text.loc = Moved(offset, x, y);
    element.text.nonBreaking = true;
    element.text.anchor = APIAnc_LT;
    return Finite(element.text.loc);
  });
}

Draw2DElementsCommand::Draw2DElementsCommand(const SimpleDxf::SimpleDxf& drawing, int layer)
    : drawing_(drawing), layer_(layer)
{
}

GSErrCode Draw2DElementsCommand::operator()() const
{
  try {
    if (!BaseMapFits(drawing_))
      return NoError;
    DrawState state;
    for (SimpleDxf::Entity* entity : drawing_.entities) {
      DrawTopEntity(entity, layer_, {0.0, 0.0, 0.0}, state);
      if (state.stopped)
        break;
    }
  } catch (const std::exception&) {
    ACAPI_WriteReport("Error while placing TOLVANE geometries: %d", true, static_cast<int>(APIERR_MEMFULL));
  }
  return NoError;
}

void Place2DElements(IO::Location file, int layer)
{
  try {
    std::vector<unsigned char> bytes;
    if (ReadBinaryData(bytes, file) != 0)
      return;
    SimpleDxf::SimpleDxf drawing;
    if (!drawing.LoadSceneFromMemory(bytes)) {
      if (!drawing.failureText.empty()) {
        ACAPI_WriteReport("%s", true, drawing.failureText.c_str());
        return;
      }
      // What was read before the reader stopped is drawn.
      IO::Name name;
      const GS::UniString shown = file.GetLastLocalName(&name) == NoError ? name.ToString() : file.ToDisplayText();
      ACAPI_WriteReport("The base map (%s) could not be read to its end: it is drawn as far as it was read and is "
                        "incomplete.",
                        true, shown.ToCStr(CC_UTF8).Get());
    }
    if (!BaseMapFits(drawing))
      return;
    ACAPI_CallUndoableCommand("Placing TOLVANE elements", Draw2DElementsCommand(drawing, layer));
  } catch (const std::exception&) {
    ACAPI_WriteReport("Error while placing TOLVANE geometries: %d", true, static_cast<int>(APIERR_MEMFULL));
  }
}
