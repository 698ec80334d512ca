// The 3DS chunk walker as first written, one value and one call to the byte source
// at a time, with the budgets of one load counted item by item: the oracle of the
// reader that copies its lists in bulk.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "chunk.h"
#include "dataReader.h"
#include "simple3ds.h"

class PerItemReader {
public:
  explicit PerItemReader(const std::vector<unsigned char>& bytes);

  // What Simple3ds::LoadSceneFromMemory does, through this reader.
  static bool Load(Simple3dsScene& scene, const std::vector<unsigned char>& bytes);

  bool ReadChunk(Chunk& chunk, std::uint32_t pos);
  bool ReadChunk(Chunk& chunk, std::uint32_t pos, std::uint32_t limit);

  bool Read_M3DMAGIC(Simple3dsScene& scene, const Chunk& chunk);
  bool Read_MDATA(Simple3dsScene& scene, const Chunk& chunk);

  bool Read_MAT_ENTRY(Simple3dsScene& scene, const Chunk& chunk);
  bool Read_MAT_NAME(Simple3dsMaterial& material, const Chunk& chunk);
  bool Read_MAT_AMBIENT(Simple3dsMaterial& material, const Chunk& chunk);
  bool Read_MAT_DIFFUSE(Simple3dsMaterial& material, const Chunk& chunk);
  bool Read_MAT_SPECULAR(Simple3dsMaterial& material, const Chunk& chunk);
  bool Read_MAT_SHIN2PCT(Simple3dsMaterial& material, const Chunk& chunk);
  bool Read_MAT_TRANSPARENCY(Simple3dsMaterial& material, const Chunk& chunk);
  bool Read_MAT_XPFALL(Simple3dsMaterial& material, const Chunk& chunk);
  bool Read_MAT_TEXMAP(Simple3dsTextureMap& texture, const Chunk& chunk);
  bool Read_Color(Simple3dsColor& color, const Chunk& chunk);
  bool Read_Percentage(float& value, const Chunk& chunk);
  bool Read_INT_PERCENTAGE(std::uint16_t& value, const Chunk& chunk);
  bool Read_FLOAT_PERCENTAGE(float& value, const Chunk& chunk);

  bool Read_NAMED_OBJECT(Simple3dsScene& scene, const Chunk& chunk);
  bool Read_N_TRI_OBJECT(Simple3dsScene& scene, const Chunk& chunk);
  bool Read_POINT_ARRAY(Simple3dsMesh& mesh, const Chunk& chunk);
  bool Read_FACE_ARRAY(Simple3dsMesh& mesh, const std::vector<Simple3dsMaterial>& materials, const Chunk& chunk);
  bool Read_TEX_VERTS(Simple3dsMesh& mesh, const Chunk& chunk);
  bool Read_MSH_MAT_GROUP(Simple3dsMesh& mesh, const std::vector<Simple3dsMaterial>& materials, const Chunk& chunk);

private:
  // Walks the children of `parent` from `from` to its data end; `handle` gets each
  // child header and answers false to make the walk fail.
  template <class Handler>
  bool Walk(const Chunk& parent, std::uint64_t from, Handler&& handle);
  bool TraceColor(const char* what, bool ok, const Simple3dsColor& color);
  // How many items of `itemSize` bytes the chunk's own bytes hold from `from` on.
  std::uint32_t ItemsInChunk(const Chunk& chunk, std::uint64_t from, std::uint32_t itemSize) const;
  bool TakeItem(std::uint32_t units);
  bool TakeHeaderVisit();
  bool ReadText(std::string& out, std::uint32_t pos);

  std::unique_ptr<DataReader> data_;
  std::uint64_t size_ = 0;
  // Item units (4 an item, 1 a face index), header visits and text bytes.
  std::uint64_t itemBudget_ = 0;
  std::uint64_t headerBudget_ = 0;
  std::uint64_t textBudget_ = 0;
};
