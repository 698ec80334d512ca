// The polygon service: cuts an irregular polygon into regular pieces ('REPO')
// and releases them ('DRPL').
#include <algorithm>
#include <cstring>
#include <map>
#include <polyclipping/clipper.hpp>
#include "Operations.hpp"
#include "Polygons.hpp"

namespace hostsim {

namespace {

// Takes the element count from the byte size: 40 bytes of 4-byte ends give 10 items. A null handle
// or null block gives an empty vector, so callers test sizes, not pointers.
template <typename T>
std::vector<T> ListOf(T** handle)
{
  if (handle == nullptr || *handle == nullptr) return {};
  std::size_t count = static_cast<std::size_t>(BMGetHandleSize(reinterpret_cast<GSConstHandle>(handle))) / sizeof(T);
  return std::vector<T>(*handle, *handle + count);
}

// The caller owns the result. Null means the allocation failed; an empty vector asks for a
// zero-length handle and skips the copy.
template <typename T>
T** NewList(const std::vector<T>& items)
{
  GSHandle h = BMAllocateHandle(static_cast<GSSize>(items.size() * sizeof(T)), ALLOCATE_CLEAR, 0);
  if (h != nullptr && !items.empty()) std::memcpy(*h, items.data(), items.size() * sizeof(T));
  return reinterpret_cast<T**>(h);
}

template <typename T>
void Kill(T*** handle)
{
  GSHandle h = reinterpret_cast<GSHandle>(*handle);
  BMKillHandle(&h);
  *handle = nullptr;
}

void KillPiece(API_RegularizedPoly* piece)
{
  Kill(&piece->coords);
  Kill(&piece->pends);
  Kill(&piece->parcs);
  Kill(&piece->vertexIDs);
  Kill(&piece->ancestry);
}

// Index 0 of the four lists is a filler, as contour points count from 1. The 0 in pends lets each
// ring run from the previous end plus one to its own end.
struct PieceLists {
  std::vector<API_Coord> coords{API_Coord{0, 0}};
  std::vector<Int32> pends{0};
  std::vector<UInt32> vertexIDs{0};
  std::vector<Int32> ancestry{0};
};

// Appends one ring, outer or hole. A first triangle fills coords 1 to 3, repeats point 1 at index
// 4, and leaves pends {0, 4} and vertexIDs {0, 1, 2, 3, 1}; a four-point hole after it ends at 9.
void AddRing(const ClipperLib::Path& path, const std::map<std::pair<std::int64_t, std::int64_t>, Int32>& sources,
             const std::vector<API_Coord>& input, PieceLists* lists)
{
  const std::size_t firstIndex = lists->coords.size();
  for (const ClipperLib::IntPoint& p : path) {
    auto it = sources.find({p.X, p.Y});
    // 0 marks a point that is not in the input, such as a crossing of two edges. Points found
    // there take the input's own coordinates, which avoids the rounding to the grid.
    Int32 source = it != sources.end() ? it->second : 0;
    API_Coord c = source > 0 ? input[static_cast<std::size_t>(source)]
                             : API_Coord{static_cast<double>(p.X) / kGridPerMetre, static_cast<double>(p.Y) / kGridPerMetre};
    lists->coords.push_back(c);
    lists->ancestry.push_back(source);
    lists->vertexIDs.push_back(static_cast<UInt32>(lists->coords.size() - 1));
  }
  // Each ring repeats its first point at its end.
  lists->coords.push_back(lists->coords[firstIndex]);
  lists->ancestry.push_back(lists->ancestry[firstIndex]);
  lists->vertexIDs.push_back(lists->vertexIDs[firstIndex]);
  lists->pends.push_back(static_cast<Int32>(lists->coords.size() - 1));
}

}  // namespace

// A piece is known by its coords handle, which Regularize enters in livePieces and
// DisposeRegularized takes out.
bool IsLivePieceCoords(const Host::Impl& host, const void* coords)
{
  if (coords == nullptr) return false;
  for (const LivePiece& piece : host.livePieces)
    if (piece.coords == coords) return true;
  return false;
}

GSErrCode Regularize(Host::Impl& host, const API_RegularizedPoly* request, Int32* pieceCount,
                     API_RegularizedPoly*** pieces)
{
  if (request == nullptr || pieceCount == nullptr || pieces == nullptr) return APIERR_BADPARS;
  if (GSErrCode err = host.faults.Check("repo")) return err;
  std::vector<API_Coord> coords = ListOf(request->coords);
  std::vector<Int32> pends = ListOf(request->pends);
  if (coords.size() < 2 || pends.size() < 2) return APIERR_BADPARS;
  const Int32 nCoords = static_cast<Int32>(coords.size()) - 1;
  std::vector<Ring> rings;
  // The ends list may be longer than the polygon needs: take the rings it describes up to the last coordinate.
  Int32 nSubPolys = 0;
  // With nCoords 9, ends {0, 4, 9, 0} count two rings and stop at 9, so the trailing 0 is never
  // looked at.
  for (std::size_t k = 1; k < pends.size() && pends[k] <= nCoords && pends[k] > pends[k - 1]; ++k) {
    ++nSubPolys;
    if (pends[k] == nCoords) break;
  }
  if (!RingsFromEnds(pends, nCoords, nSubPolys, &rings)) return APIERR_BADPOLY;

  ClipperLib::Paths subject;
  std::map<std::pair<std::int64_t, std::int64_t>, Int32> sources;   // grid point -> first contour point there
  for (const Ring& ring : rings) {
    ClipperLib::Path path;
    for (Int32 i = ring.first; i <= ring.last; ++i) {
      GridPoint p;
      if (!ToGrid(coords[static_cast<std::size_t>(i)], &p)) return APIERR_BADPARS;
      // emplace keeps the first index when several points share a grid point, so a closing point
      // maps back to the ring's start.
      sources.emplace(std::make_pair(p.x, p.y), i);
      // Clipper closes paths itself, so a last point equal to the first is left out.
      if (i == ring.last && !path.empty() && path.front().X == p.x && path.front().Y == p.y) break;
      path.push_back(ClipperLib::IntPoint(p.x, p.y));
    }
    // A ring without three distinct points has no area to give a piece.
    ClipperLib::Path distinct;
    for (const ClipperLib::IntPoint& p : path)
      if (std::find(distinct.begin(), distinct.end(), p) == distinct.end()) distinct.push_back(p);
    if (distinct.size() >= 3) subject.push_back(path);
  }

  ClipperLib::PolyTree tree;
  // Without ioPreserveCollinear the union would drop vertices lying on a straight edge, and their
  // ancestry with them.
  ClipperLib::Clipper clipper(ClipperLib::ioStrictlySimple | ClipperLib::ioPreserveCollinear);
  if (!subject.empty()) {
    clipper.AddPaths(subject, ClipperLib::ptSubject, true);
    // Even-odd filling makes a ring inside another a hole whatever its direction, and leaves out
    // an area covered twice.
    if (!clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd))
      return APIERR_SERVICEFAILED;
  }

  std::vector<PieceLists> made;
  std::vector<const ClipperLib::PolyNode*> outers;
  // GetNext walks the whole tree, so an island inside a hole becomes a piece of its own; holes are
  // the direct children of their outer ring.
  for (const ClipperLib::PolyNode* node = tree.GetFirst(); node != nullptr; node = node->GetNext())
    if (!node->IsHole() && node->Contour.size() >= 3) outers.push_back(node);
  for (const ClipperLib::PolyNode* outer : outers) {
    PieceLists lists;
    AddRing(outer->Contour, sources, coords, &lists);
    for (const ClipperLib::PolyNode* hole : outer->Childs)
      if (hole->IsHole() && hole->Contour.size() >= 3) AddRing(hole->Contour, sources, coords, &lists);
    made.push_back(std::move(lists));
  }

  GSHandle listHandle = BMAllocateHandle(static_cast<GSSize>(made.size() * sizeof(API_RegularizedPoly)), ALLOCATE_CLEAR, 0);
  if (listHandle == nullptr) return APIERR_MEMFULL;
  API_RegularizedPoly* records = reinterpret_cast<API_RegularizedPoly*>(*listHandle);
  for (std::size_t i = 0; i < made.size(); ++i) {
    API_RegularizedPoly& piece = records[i];
    std::memset(&piece, 0, sizeof piece);
    piece.coords = NewList(made[i].coords);
    piece.pends = NewList(made[i].pends);
    piece.parcs = NewList(std::vector<API_PolyArc>());
    piece.vertexIDs = NewList(made[i].vertexIDs);
    piece.ancestry = request->needVertexAncestry ? NewList(made[i].ancestry) : nullptr;
    if (piece.coords == nullptr || piece.pends == nullptr || piece.parcs == nullptr || piece.vertexIDs == nullptr ||
        (request->needVertexAncestry && piece.ancestry == nullptr)) {
      // Record i may be only partly filled, so it is released along with the finished ones before
      // the list itself.
      for (std::size_t j = 0; j <= i; ++j) KillPiece(&records[j]);
      BMKillHandle(&listHandle);
      return APIERR_MEMFULL;
    }
  }
  // Pieces are entered only once all of them are built, so a failed call leaves no live entries
  // behind.
  for (std::size_t i = 0; i < made.size(); ++i) host.livePieces.push_back({records[i].coords});
  host.project.regularizedPieces += static_cast<Int64>(made.size());
  *pieceCount = static_cast<Int32>(made.size());
  *pieces = reinterpret_cast<API_RegularizedPoly**>(listHandle);
  return NoError;
}

// Releases the handles inside the record, not the record itself. KillPiece nulls coords, so the
// lookup has to come first, and a second call with the same record returns APIERR_BADPARS.
GSErrCode DisposeRegularized(Host::Impl& host, API_RegularizedPoly* piece)
{
  if (piece == nullptr) return APIERR_BADPARS;
  auto it = std::find_if(host.livePieces.begin(), host.livePieces.end(),
                         [&](const LivePiece& live) { return live.coords == piece->coords; });
  if (piece->coords == nullptr || it == host.livePieces.end()) return APIERR_BADPARS;   // not a live piece
  host.livePieces.erase(it);
  KillPiece(piece);
  ++host.project.releasedPieces;
  return NoError;
}

}  // namespace hostsim
