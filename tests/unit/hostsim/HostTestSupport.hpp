// Small helpers for the simulated host's own tests: records from the host's
// defaults, memory handles from lists, undoable bodies.
#pragma once
#include <cstring>
#include <functional>
#include <vector>
#include "ACAPinc.h"
#include "TestHost.hpp"

namespace hostsim_test {

// Prepares the inputs of the host tests: default records, handles filled from vectors, bodies run
// in an undo step and complete meshes. Handles made here belong to the caller, who must dispose
// them; MeshRecord does so itself. A failed request for defaults is reported as a test failure,
// but the record is still returned.
inline API_Element Defaults(API_ElemTypeID type, API_ElementMemo* memo = nullptr)
{
  API_Element element;
  std::memset(&element, 0, sizeof element);
  element.header.typeID = type;
  EXPECT_EQ(ACAPI_Element_GetDefaults(&element, memo), NoError);
  return element;
}

template <typename T>
T** Handle(const std::vector<T>& items)
{
  // The size is in bytes and items are copied raw, so T must be trivially copyable. An empty list
  // asks for size 0 and skips the copy.
  GSHandle h = BMAllocateHandle(static_cast<GSSize>(items.size() * sizeof(T)), ALLOCATE_CLEAR, 0);
  if (!items.empty()) std::memcpy(*h, items.data(), items.size() * sizeof(T));
  return reinterpret_cast<T**>(h);
}

template <typename T>
std::vector<T> List(T** handle)
{
  if (handle == nullptr) return {};
  // The count follows from the handle's size, so a filler in slot 0 is returned as an item too.
  std::size_t n = static_cast<std::size_t>(BMGetHandleSize(reinterpret_cast<GSConstHandle>(handle))) / sizeof(T);
  return std::vector<T>(*handle, *handle + n);
}

inline GSErrCode Undoable(const std::function<GSErrCode()>& body)
{
  return ACAPI_CallUndoableCommand("Test step", body);
}

// A mesh of the host's defaults over a closed ring (the last point repeats the
// first) at height 1, with the given level points.
struct MeshRecord {
  API_Element element;
  API_ElementMemo memo;

  explicit MeshRecord(const std::vector<API_Coord>& ring, const std::vector<API_Coord3D>& levelPoints = {})
  {
    std::memset(&memo, 0, sizeof memo);
    element = Defaults(API_MeshID, &memo);
    const Int32 n = static_cast<Int32>(ring.size());
    std::vector<API_Coord> coords{{0, 0}};
    // Points count from 1 after the filler. A square given as 5 points yields n = 5, 6
    // coordinates, ends {0, 5} and 6 heights.
    coords.insert(coords.end(), ring.begin(), ring.end());
    memo.coords = Handle(coords);
    memo.pends = Handle(std::vector<Int32>{0, n});
    memo.parcs = Handle(std::vector<API_PolyArc>{});
    memo.meshPolyZ = Handle(std::vector<double>(static_cast<std::size_t>(n) + 1, 1.0));
    std::vector<API_MeshLevelCoord> levels;
    std::vector<Int32> ends;
    for (const API_Coord3D& p : levelPoints) {
      // Each level point is a line of its own: two points get the ids 1 and 2 and the ends 1 and
      // 2.
      levels.push_back({p, static_cast<Int32>(levels.size() + 1)});
      ends.push_back(static_cast<Int32>(levels.size()));
    }
    memo.meshLevelCoords = Handle(levels);
    memo.meshLevelEnds = Handle(ends);
    element.mesh.poly = {n, 1, 0};
    element.mesh.levelLines = {static_cast<Int32>(levels.size()), static_cast<Int32>(ends.size())};
  }
  ~MeshRecord() { ACAPI_DisposeElemMemoHdls(&memo); }
  // A copy would dispose the same handles a second time.
  MeshRecord(const MeshRecord&) = delete;
  MeshRecord& operator=(const MeshRecord&) = delete;

  GSErrCode Create()
  {
    return Undoable([this] { return ACAPI_Element_Create(&element, &memo); });
  }
};

}  // namespace hostsim_test
