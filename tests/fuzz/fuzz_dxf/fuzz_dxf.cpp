// libFuzzer target: the DXF reader over arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <vector>
#include "simpleDxf.h"

namespace {

// Walks what a drawing user walks: entities, their layers and inserted blocks.
std::size_t Walk(const std::vector<SimpleDxf::Entity*>& entities)
{
  std::size_t n = 0;
  for (const SimpleDxf::Entity* entity : entities) {
    n += entity->layerName.size() + (entity->layer ? 1 : 0);
    if (entity->type == SimpleDxf::EntityPolyline)
      n += static_cast<const SimpleDxf::Polyline*>(entity)->vertices.size();
    if (entity->type == SimpleDxf::EntityInsert) {
      const SimpleDxf::Block* block = static_cast<const SimpleDxf::Insert*>(entity)->block;
      n += block ? block->entities.size() : 0;
    }
  }
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::vector<unsigned char> bytes(data, data + size);
  SimpleDxf::SimpleDxf dxf;
  dxf.LoadSceneFromMemory(bytes);
  std::size_t n = Walk(dxf.entities);
  for (const auto& block : dxf.blocks)
    n += Walk(block.second->entities);
  return n == static_cast<std::size_t>(-1) ? 1 : 0;
}
