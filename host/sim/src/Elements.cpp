// Elements: the host's defaults, creation with the checks a host makes, the
// change of defaults and the release of memo handles.
#include <cmath>
#include <cstring>
#include "Defaults.hpp"
#include "Operations.hpp"
#include "Params.hpp"
#include "Polygons.hpp"
#include "RecordFields.hpp"
#include "Text.hpp"

namespace hostsim {

namespace {

// Copies what a handle holds, so the project shares no memory with the caller's memo. No handle
// gives nullopt, which the checks can tell from an empty list. The count comes from the size in
// bytes and is rounded down: 40 bytes of 16-byte items give 2.
template <typename T>
std::optional<std::vector<T>> Capture(T** handle)
{
  if (handle == nullptr || *handle == nullptr) return std::nullopt;
  std::size_t count = static_cast<std::size_t>(BMGetHandleSize(reinterpret_cast<GSConstHandle>(handle))) / sizeof(T);
  return std::vector<T>(*handle, *handle + count);
}

// Takes the address of the memo field so that it can be set to null after the release; the memo
// then keeps no pointer to freed memory.
template <typename T>
void Kill(T*** handle)
{
  GSHandle h = reinterpret_cast<GSHandle>(*handle);
  BMKillHandle(&h);
  *handle = nullptr;
}

bool Finite(const API_Coord& c) { return std::isfinite(c.x) && std::isfinite(c.y); }
bool Finite(const API_Coord3D& c) { return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z); }

// The polygon of a mesh or polyline: the memo holds the lists the counts call for.
GSErrCode CapturePolygon(const API_Polygon& poly, API_ElementMemo* memo, StoredMemo* stored, std::vector<Ring>* rings)
{
  // The counts are tested first because the casts to size_t below would turn a negative count into
  // a huge one.
  if (memo == nullptr || poly.nCoords < 1 || poly.nSubPolys < 1 || poly.nArcs < 0) return APIERR_BADPARS;
  stored->coords = Capture(memo->coords);
  stored->pends = Capture(memo->pends);
  stored->parcs = Capture(memo->parcs);
  stored->vertexIDs = Capture(memo->vertexIDs);
  // Coordinates count from 1 and slot 0 is not looked at, so nCoords of 5 calls for 6 entries. The
  // ends also have one entry before the first ring. Arcs have no such extra entry and need exactly
  // nArcs. A longer list is accepted.
  if (!stored->coords || stored->coords->size() < static_cast<std::size_t>(poly.nCoords) + 1) return APIERR_BADPARS;
  if (!stored->pends || stored->pends->size() < static_cast<std::size_t>(poly.nSubPolys) + 1) return APIERR_BADPARS;
  if (poly.nArcs > 0 && (!stored->parcs || stored->parcs->size() < static_cast<std::size_t>(poly.nArcs)))
    return APIERR_BADPARS;
  for (Int32 i = 1; i <= poly.nCoords; ++i)
    if (!Finite((*stored->coords)[static_cast<std::size_t>(i)])) return APIERR_BADPARS;
  // Runs after the size checks, so the ends it reads are there. Ends that do not fit the counts
  // give APIERR_BADPOLY, while missing or short lists give APIERR_BADPARS.
  if (!RingsFromEnds(*stored->pends, poly.nCoords, poly.nSubPolys, rings)) return APIERR_BADPOLY;
  return NoError;
}

// Checks the contour, then the heights, then the level lines, and tests the shape last, when all
// lists are known to be complete. On an error, stored may be half filled; ElementCreate then drops
// it.
GSErrCode CheckMesh(Host::Impl& host, const API_MeshType& mesh, API_ElementMemo* memo, StoredMemo* stored)
{
  std::vector<Ring> rings;
  if (GSErrCode err = CapturePolygon(mesh.poly, memo, stored, &rings)) return err;
  stored->meshPolyZ = Capture(memo->meshPolyZ);
  stored->meshLevelCoords = Capture(memo->meshLevelCoords);
  stored->meshLevelEnds = Capture(memo->meshLevelEnds);
  const std::size_t n = static_cast<std::size_t>(mesh.poly.nCoords);
  // There is one height per contour vertex, counted from 1 like the coordinates, hence n + 1
  // entries.
  if (!stored->meshPolyZ || stored->meshPolyZ->size() < n + 1) return APIERR_BADPARS;
  for (std::size_t i = 1; i <= n; ++i)
    if (!std::isfinite((*stored->meshPolyZ)[i])) return APIERR_BADPARS;
  if (mesh.levelLines.nCoords < 0 || mesh.levelLines.nSubLines < 0) return APIERR_BADPARS;
  if (mesh.levelLines.nCoords > 0) {
    // Unlike the contour, the level points count from 0, so nCoords entries are enough and the
    // loop below starts at 0.
    if (!stored->meshLevelCoords || stored->meshLevelCoords->size() < static_cast<std::size_t>(mesh.levelLines.nCoords))
      return APIERR_BADPARS;
    for (Int32 i = 0; i < mesh.levelLines.nCoords; ++i)
      if (!Finite((*stored->meshLevelCoords)[static_cast<std::size_t>(i)].c)) return APIERR_BADPARS;
  }
  if (mesh.levelLines.nSubLines > 0 &&
      (!stored->meshLevelEnds || stored->meshLevelEnds->size() < static_cast<std::size_t>(mesh.levelLines.nSubLines)))
    return APIERR_BADPARS;
  (void)host;
  // Level points and lines outside the contour are the user's business.
  return IsRegularPolygon(*stored->coords, rings) ? NoError : APIERR_IRREGULARPOLY;
}

// Shares the list checks with the mesh but makes no IsRegularPolygon test, which is kept for the
// mesh contour.
GSErrCode CheckPolyLine(const API_PolyLineType& polyLine, API_ElementMemo* memo, StoredMemo* stored)
{
  std::vector<Ring> rings;
  if (GSErrCode err = CapturePolygon(polyLine.poly, memo, stored, &rings)) return err;
  for (const Ring& ring : rings)
    if (ring.last - ring.first < 1) return APIERR_BADPOLY;   // a line needs two points
  return NoError;
}

// The library part must exist and must not be a picture. Its name is stored beside the index in
// the record. Parameters are optional: without them the stored memo has none, and the defaults are
// not filled in.
GSErrCode CheckObject(Host::Impl& host, const API_ObjectType& object, API_ElementMemo* memo, StoredElement* stored)
{
  const LibPart* part = FindPartByIndex(host, object.libInd);
  if (part == nullptr || part->type == APILib_PictID) return APIERR_BADPARS;
  stored->libPartName = part->name;
  if (memo != nullptr && memo->params != nullptr) stored->memo.params = ParamsFromHandle(memo->params);
  return NoError;
}

// The text ends at the first zero byte or at the end of the handle, whichever comes first, so a
// handle without a closing zero is not read past its end. Five bytes "ab", zero, "cd" give "ab".
// An empty text is accepted, a missing handle is not.
GSErrCode CheckText(API_ElementMemo* memo, StoredMemo* stored)
{
  if (memo == nullptr || memo->textContent == nullptr || *memo->textContent == nullptr) return APIERR_BADPARS;
  std::size_t size = static_cast<std::size_t>(BMGetHandleSize(reinterpret_cast<GSConstHandle>(memo->textContent)));
  const char* bytes = *memo->textContent;
  std::size_t length = 0;
  while (length < size && bytes[length] != '\0') ++length;
  stored->textContent = std::string(bytes, length);
  return NoError;
}

std::string Describe(const StoredElement& e)
{
  return std::string("element ") + GuidText(e.record.header.guid) + " " + ElementTypeName(e.record.header.typeID) +
         " on layer " + std::to_string(e.record.header.layer);
}

}  // namespace

GSErrCode ElementGetDefaults(Host::Impl& host, API_Element* element, API_ElementMemo* memo)
{
  if (element == nullptr) return APIERR_BADPARS;
  const Int32 type = element->header.typeID;
  // The fault for this one type is asked before the general one, and both before the type is
  // checked, so a fault can be returned for a type the host does not know.
  if (GSErrCode err = host.faults.Check("get-defaults@" + std::to_string(type))) return err;
  if (GSErrCode err = host.faults.Check("get-defaults")) return err;
  auto it = host.project.elementDefaults.find(type);
  if (!IsCreatableType(type) || it == host.project.elementDefaults.end()) return APIERR_BADID;
  const StoredElement& defaults = it->second;
  // The parameters are built before *element is written, so on APIERR_MEMFULL the caller's element
  // is as it was.
  if (memo != nullptr && defaults.memo.params) {
    API_AddParType** params = ParamsToHandle(*defaults.memo.params, memo->params);
    if (params == nullptr) return APIERR_MEMFULL;
    memo->params = params;
  }
  *element = defaults.record;
  // The copy above replaced the whole header, which is why the type was read beforehand. Defaults
  // are no placed element, so they carry a null guid and the current story.
  element->header.typeID = static_cast<API_ElemTypeID>(type);
  element->header.guid = APINULLGuid;
  element->header.floorInd = host.project.currentStory;
  return NoError;
}

// Checks everything on a local copy and adds it to the project at the very end, so a refused
// element leaves the project's list as it was. The caller's element changes in one field, the new
// guid.
GSErrCode ElementCreate(Host::Impl& host, API_Element* element, API_ElementMemo* memo)
{
  if (element == nullptr) return APIERR_BADPARS;
  const Int32 type = element->header.typeID;
  if (host.openUndoStep == kNoUndoStep) return APIERR_NEEDSUNDOSCOPE;
  if (!IsCreatableType(type)) return APIERR_BADELEMENTTYPE;
  // The layer must be one the project has. In a new project these are 1 to 6, so a zeroed header
  // with layer 0 is refused.
  if (host.project.FindAttribute(API_LayerID, element->header.layer) == nullptr) return APIERR_BADINDEX;
  if (!ElementNumbersFinite(*element)) return APIERR_BADPARS;

  StoredElement stored;
  stored.record = *element;
  GSErrCode err = NoError;
  // The result is kept in err and not returned at once, because the mesh piece count below must
  // also see meshes that fail their check. Lines have no check of their own here.
  switch (type) {
    case API_ObjectID: err = CheckObject(host, element->object, memo, &stored); break;
    case API_MeshID: err = CheckMesh(host, element->mesh, memo, &stored.memo); break;
    case API_PolyLineID: err = CheckPolyLine(element->polyLine, memo, &stored.memo); break;
    case API_TextID: err = CheckText(memo, &stored.memo); break;
    case API_ArcID: err = element->arc.r > 0.0 ? NoError : APIERR_BADPARS; break;
    case API_CircleID: err = element->circle.r > 0.0 ? NoError : APIERR_BADPARS; break;
    default: break;
  }
  // Every attempt to create a mesh from live piece coordinates is counted, also one that CheckMesh
  // refused. The "mesh-piece" fault goes before err and hides it.
  if (type == API_MeshID && memo != nullptr && IsLivePieceCoords(host, memo->coords)) {
    ++host.pieceCreations;
    if (GSErrCode fault = host.faults.Check("mesh-piece")) return fault;
  }
  if (err != NoError) return err;
  // These faults come after the checks, so a fault set for the third call counts only elements
  // that passed them. A call on which the typed fault strikes does not reach the general counter.
  if (GSErrCode fault = host.faults.Check("create@" + std::to_string(type))) return fault;
  if (GSErrCode fault = host.faults.Check("create")) return fault;

  // The guid, the memo mark and the story are the host's to set; whatever the caller had there is
  // overwritten. hasMemo tells that a memo was passed, even for a type that does not read it.
  stored.record.header.guid = NewGuid();
  stored.record.header.hasMemo = memo != nullptr;
  stored.record.header.floorInd = host.project.currentStory;
  stored.record.object.sectType = static_cast<API_ElemTypeID>(type);
  stored.undoStep = host.openUndoStep;
  // Describe and the guid copy need stored intact, so both come before the move into the project.
  RecordCreation(host, Describe(stored));
  element->header.guid = stored.record.header.guid;
  host.project.elements.push_back(std::move(stored));
  return NoError;
}

GSErrCode ElementChangeDefaults(Host::Impl& host, API_Element* element, API_ElementMemo* memo, const API_Element* mask)
{
  if (element == nullptr) return APIERR_BADPARS;
  const Int32 type = element->header.typeID;
  auto it = host.project.elementDefaults.find(type);
  if (!IsCreatableType(type) || it == host.project.elementDefaults.end()) return APIERR_BADID;
  if (!ElementNumbersFinite(*element)) return APIERR_BADPARS;
  StoredElement& defaults = it->second;
  // With a mask, CopyMaskedFields takes over the fields. Without one the whole record is replaced
  // except its header, so a change of layer, for example, has no effect then.
  if (mask != nullptr) {
    CopyMaskedFields(*element, *mask, &defaults.record);
  } else {
    API_Elem_Head head = defaults.record.header;
    defaults.record = *element;
    defaults.record.header = head;
  }
  // The parameter list is replaced as a whole, not merged, and the mask has no say in it.
  if (type == API_ObjectID && memo != nullptr && memo->params != nullptr)
    defaults.memo.params = ParamsFromHandle(memo->params);
  return NoError;
}

// Releases the listed handles of the memo. The parameters go through DisposeParamHandle and not
// through Kill like the rest.
GSErrCode DisposeElemMemoHdls(API_ElementMemo* memo)
{
  if (memo == nullptr) return APIERR_BADPARS;
  Kill(&memo->coords);
  Kill(&memo->pends);
  Kill(&memo->parcs);
  Kill(&memo->vertexIDs);
  Kill(&memo->meshPolyZ);
  Kill(&memo->meshLevelCoords);
  Kill(&memo->meshLevelEnds);
  DisposeParamHandle(&memo->params);
  Kill(&memo->textContent);
  return NoError;
}

}  // namespace hostsim
