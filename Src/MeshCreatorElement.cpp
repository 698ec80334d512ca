// The mesh element: the contour, level points and level lines become one mesh,
// or, when the host refuses the contour as irregular, one mesh per regular piece.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include "ElementHelpers.h"
#include "GSRoot/BM.hpp"
#include "MeshCreator.h"

namespace {

constexpr int kNoMemory = -108;
constexpr double kSkirtLevel = 15.7;
constexpr double kOutwardShift = 100.0;  // a segment moves out by its unit normal / this

// Debug output the user does not see: the message, the code's name, and a beep.
void DebugReport(const char* message, GSErrCode code)
{
  ACAPI_WriteDebugReport("%s: %s", message, ACAPI_ErrorName(code));
  ACAPI_Beep();
}

// A handle of `count` records of type T (entries cleared); null when memory runs
// out or the size does not fit a handle.
template <typename T>
T** NewList(std::size_t count)
{
  const std::uint64_t bytes = static_cast<std::uint64_t>(count) * sizeof(T);
  if (count > std::numeric_limits<std::uint32_t>::max() ||
      bytes > static_cast<std::uint64_t>(std::numeric_limits<GSSize>::max()))
    return nullptr;
  return reinterpret_cast<T**>(BMAllocateHandle(static_cast<GSSize>(bytes), ALLOCATE_CLEAR, 0));
}

template <typename T>
void Kill(T**& handle)
{
  GSHandle h = reinterpret_cast<GSHandle>(handle);
  BMKillHandle(&h);
  handle = nullptr;
}

template <typename T>
Int32 Entries(T** handle)
{
  if (handle == nullptr)
    return 0;
  return static_cast<Int32>(BMGetHandleSize(reinterpret_cast<GSConstHandle>(handle)) / static_cast<GSSize>(sizeof(T)));
}

// The level of the current story; 0.0 when the story settings cannot be read.
double CurrentStoryLevel()
{
  API_StoryInfo info = {};
  double level = 0.0;
  if (ACAPI_Environment(APIEnv_GetStorySettingsID, &info) == NoError && info.data != nullptr) {
    const Int32 index = info.actStory - info.firstStory;
    if (index >= 0 && index < Entries(info.data))
      level = (*info.data)[index].level;
  }
  Kill(info.data);
  return level;
}

void WriteSettings(API_Element& element, const MeshCreatorOptions& options, double level, Int32 nCoords,
                   Int32 nLevelCoords, Int32 nSubLines)
{
  API_MeshType& mesh = element.mesh;
  element.header.layer = options.layer;
  mesh.contPen = options.fixedAttribute;
  mesh.levelPen = options.fixedAttribute;
  mesh.sectContPen = options.fixedAttribute;
  mesh.useSectFillPen = true;
  mesh.sectFillPen = options.fixedAttribute;
  mesh.topMat = options.materialIndex;
  mesh.useTopMatForSides = true;
  mesh.showLevelLines = true;
  mesh.skirt = 0;
  mesh.level = level;
  mesh.fillPen = options.fillPen;
  mesh.fillBGPen = options.fillBackgroundPen;
  mesh.fillInd = options.fill;
  mesh.poly.nCoords = nCoords;
  mesh.poly.nSubPolys = 1;
  mesh.poly.nArcs = 0;
  mesh.levelLines.nCoords = nLevelCoords;
  mesh.levelLines.nSubLines = nSubLines;
  mesh.skirtLevel = kSkirtLevel;
}

// Makes the contour run counter-clockwise: entries 1 to n of the coordinates and
// heights are reversed when the signed area is negative.
void Orient(API_Coord* coords, double* heights, Int32 n)
{
  double area = 0.0;
  for (Int32 i = 2; i <= n; ++i)
    area += coords[i - 1].x * coords[i].y - coords[i].x * coords[i - 1].y;
  area /= 2.0;
  if (area < 0.0 && n >= 3) {
    for (Int32 i = 1, j = n; i < j; ++i, --j) {
      std::swap(coords[i], coords[j]);
      std::swap(heights[i], heights[j]);
    }
  }
}

// Moves every segment of a counter-clockwise contour a hundredth outward, so
// that the mesh covers the outline. A segment of zero length has no normal and
// moves nothing.
void ShiftOutward(API_Coord* coords, Int32 n)
{
  for (Int32 i = 1; i <= n - 1; ++i) {
    const double dx = coords[i + 1].x - coords[i].x;
    const double dy = coords[i + 1].y - coords[i].y;
    const double len = std::sqrt(dx * dx + dy * dy);
    if (!(len > 0.0) || !std::isfinite(len))
      continue;
    const API_Coord shift = {dy / len / kOutwardShift, -dx / len / kOutwardShift};
    auto add = [&shift](API_Coord& c) {
      c.x += shift.x;
      c.y += shift.y;
    };
    add(coords[i]);
    add(coords[i + 1]);
    if (i == 1)
      add(coords[n]);
    if (i == n - 1)
      add(coords[1]);
  }
}

// The level lists of one memo. Lines first in the first creation, points first
// in the pieces; running numbers from 1 in list order.
void FillLevels(API_MeshLevelCoord* coords, Int32* ends, const std::vector<API_Coord3D>& points,
                const std::vector<MeshEdge>& lines, bool pointsFirst)
{
  Int32 entry = 0;
  Int32 subLine = 0;
  auto addPoint = [&](const API_Coord3D& p) {
    coords[entry].c = p;
    coords[entry].vertexID = entry + 1;
    ++entry;
    ends[subLine++] = entry;
  };
  auto addLine = [&](const MeshEdge& line) {
    coords[entry].c = line.first;
    coords[entry].vertexID = entry + 1;
    ++entry;
    coords[entry].c = line.second;
    coords[entry].vertexID = entry + 1;
    ++entry;
    ends[subLine++] = entry;
  };
  if (pointsFirst) {
    for (const API_Coord3D& p : points)
      addPoint(p);
    for (const MeshEdge& line : lines)
      addLine(line);
  } else {
    for (const MeshEdge& line : lines)
      addLine(line);
    for (const API_Coord3D& p : points)
      addPoint(p);
  }
}

// The mesh lists that the element step makes itself.
struct OwnLists {
  double** heights = nullptr;
  API_MeshLevelCoord** levelCoords = nullptr;
  Int32** levelEnds = nullptr;

  void Release()
  {
    Kill(heights);
    Kill(levelCoords);
    Kill(levelEnds);
  }
};

class PieceList {
public:
  ~PieceList() { Release(); }

  Int32 count = 0;
  API_RegularizedPoly** pieces = nullptr;

  // Every piece goes back to the service, then the list itself.
  void Release()
  {
    if (pieces != nullptr) {
      const Int32 n = std::min(count, Entries(pieces));
      for (Int32 i = 0; i < n; ++i)
        ACAPI_Goodies(APIAny_DisposeRegularizedPolyID, &(*pieces)[i]);
      Kill(pieces);
    }
    count = 0;
  }
};

class MemoGuard {
public:
  explicit MemoGuard(API_ElementMemo& memo) : memo_(memo) {}
  ~MemoGuard() { ACAPI_DisposeElemMemoHdls(&memo_); }
  MemoGuard(const MemoGuard&) = delete;
  MemoGuard& operator=(const MemoGuard&) = delete;

private:
  API_ElementMemo& memo_;
};

// One mesh per regular piece of the refused contour. Heights come from the
// contour point that each piece point came from.
int CreatePieces(API_Element& element, const API_ElementMemo& memo, Int32 n,
                 const std::vector<API_Coord3D>& points, const std::vector<MeshEdge>& lines)
{
  API_RegularizedPoly request = {};
  request.coords = memo.coords;
  request.pends = memo.pends;
  request.parcs = memo.parcs;
  request.vertexIDs = memo.vertexIDs;
  request.needVertexAncestry = true;

  PieceList list;
  const GSErrCode err = ACAPI_Goodies(APIAny_RegularizePolygonID, &request, &list.count, &list.pieces);
  if (err != NoError) {
    // What the service answered with a failure is not ours to release.
    list.pieces = nullptr;
    list.count = 0;
    return err;
  }
  // A refused contour that yields no piece made no mesh: that is no success.
  if (list.count <= 0)
    return APIERR_IRREGULARPOLY;

  const Int32 pieceCount = std::min(list.count, Entries(list.pieces));
  // A count of pieces with an empty list is no piece either.
  if (pieceCount <= 0)
    return APIERR_IRREGULARPOLY;
  const double* contourHeights = *memo.meshPolyZ;
  const std::size_t nLevelCoords = points.size() + 2 * lines.size();
  const std::size_t nSubLines = points.size() + lines.size();
  GSErrCode last = NoError;
  for (Int32 p = 0; p < pieceCount; ++p) {
    const API_RegularizedPoly& piece = (*list.pieces)[p];
    const Int32 nCoords = std::max<Int32>(Entries(piece.coords) - 1, 0);
    element.mesh.poly.nCoords = nCoords;
    element.mesh.poly.nSubPolys = std::max<Int32>(Entries(piece.pends) - 1, 0);
    element.mesh.poly.nArcs = Entries(piece.parcs);

    OwnLists own;
    own.heights = NewList<double>(static_cast<std::size_t>(nCoords) + 1);
    own.levelCoords = NewList<API_MeshLevelCoord>(nLevelCoords);
    own.levelEnds = NewList<Int32>(nSubLines);
    if (own.heights == nullptr || own.levelCoords == nullptr || own.levelEnds == nullptr) {
      DebugReport("Not enough memory to create mesh vertex data", APIERR_MEMFULL);
      own.Release();
      return kNoMemory;
    }
    const Int32 nAncestry = Entries(piece.ancestry);
    for (Int32 k = 1; k <= nCoords; ++k) {
      // A point the service added has the number 0; a number beyond the contour
      // names no contour point. Both get the height 0.
      const Int32 source = k < nAncestry ? (*piece.ancestry)[k] : 0;
      (*own.heights)[k] = (source >= 1 && source <= n) ? contourHeights[source] : 0.0;
    }
    FillLevels(*own.levelCoords, *own.levelEnds, points, lines, true);

    API_ElementMemo pieceMemo = {};
    pieceMemo.coords = piece.coords;
    pieceMemo.pends = piece.pends;
    pieceMemo.parcs = piece.parcs;
    pieceMemo.vertexIDs = piece.vertexIDs;
    pieceMemo.meshPolyZ = own.heights;
    pieceMemo.meshLevelCoords = own.levelCoords;
    pieceMemo.meshLevelEnds = own.levelEnds;
    last = ACAPI_Element_Create(&element, &pieceMemo);
    if ((last != NoError && last != APIERR_IRREGULARPOLY) || (last == APIERR_IRREGULARPOLY && p == 0))
      DebugReport("ACAPI_Element_Create (mesh) pieces", last);
    own.Release();
    if (last != NoError)
      break;
  }
  list.Release();
  if (last != NoError)
    DebugReport("ACAPI_Element_Create (mesh)", last);
  return last;
}

}  // namespace

int CMeshCreator::CreateMesh(std::vector<API_Coord3D> contour, std::vector<API_Coord3D> levelPoints,
                             std::vector<MeshEdge> levelLines, MeshCreatorOptions options, double baseHeight)
{
  if (contour.size() < 3) {
    ACAPI_WriteReport("Not enough points", true);
    return APIERR_BADPARS;
  }
  if (contour.size() > static_cast<std::size_t>(std::numeric_limits<Int32>::max() - 1) ||
      levelPoints.size() + 2 * levelLines.size() > static_cast<std::size_t>(std::numeric_limits<Int32>::max())) {
    DebugReport("Not enough memory to create mesh polygon data", APIERR_MEMFULL);
    return kNoMemory;
  }
  const Int32 n = static_cast<Int32>(contour.size());
  const Int32 nPoints = static_cast<Int32>(levelPoints.size());
  const Int32 nLines = static_cast<Int32>(levelLines.size());

  API_Element element;
  std::memset(&element, 0, sizeof element);  // the whole record: {} may clear only the header
  API_ElementMemo memo = {};
  MemoGuard memoGuard(memo);
  kelto::ElementHelpers::SetTypeId(element, API_MeshID);
  const GSErrCode defaultsErr = ACAPI_Element_GetDefaults(&element, &memo);
  if (defaultsErr != NoError)
    return defaultsErr;

  const double storyLevel = CurrentStoryLevel();
  WriteSettings(element, options, baseHeight - storyLevel, n, nPoints + 2 * nLines, nPoints + nLines);

  // The lists below replace whatever the defaults held in their slots.
  Kill(memo.coords);
  Kill(memo.pends);
  Kill(memo.parcs);
  Kill(memo.meshPolyZ);
  Kill(memo.meshLevelCoords);
  Kill(memo.meshLevelEnds);
  memo.coords = NewList<API_Coord>(static_cast<std::size_t>(n) + 1);
  memo.pends = NewList<Int32>(2);
  memo.parcs = NewList<API_PolyArc>(0);
  memo.meshLevelCoords = NewList<API_MeshLevelCoord>(static_cast<std::size_t>(nPoints) + 2 * nLines);
  memo.meshLevelEnds = NewList<Int32>(static_cast<std::size_t>(nPoints) + nLines);
  if (memo.coords == nullptr || memo.pends == nullptr || memo.parcs == nullptr || memo.meshLevelCoords == nullptr ||
      memo.meshLevelEnds == nullptr) {
    DebugReport("Not enough memory to create mesh polygon data", APIERR_MEMFULL);
    return kNoMemory;
  }
  memo.meshPolyZ = NewList<double>(static_cast<std::size_t>(n) + 1);
  if (memo.meshPolyZ == nullptr) {
    DebugReport("Not enough memory to create mesh vertex data", APIERR_MEMFULL);
    return kNoMemory;
  }

  API_Coord* coords = *memo.coords;
  double* heights = *memo.meshPolyZ;
  for (Int32 i = 0; i < n; ++i) {
    coords[i + 1] = API_Coord{contour[i].x, contour[i].y};
    heights[i + 1] = contour[i].z;
  }
  (*memo.pends)[0] = 0;
  (*memo.pends)[1] = n;
  Orient(coords, heights, n);
  ShiftOutward(coords, n);
  FillLevels(*memo.meshLevelCoords, *memo.meshLevelEnds, levelPoints, levelLines, false);

  const GSErrCode err = ACAPI_Element_Create(&element, &memo);
  if (err == NoError)
    return 0;
  if (err != APIERR_IRREGULARPOLY) {
    DebugReport("ACAPI_Element_Create (mesh)", err);
    return err;
  }
  return CreatePieces(element, memo, n, levelPoints, levelLines);
}
