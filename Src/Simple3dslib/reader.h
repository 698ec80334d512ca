// The 3DS chunk walker: one handler per chunk id that it understands. It writes a
// trace of the chunk headers and of parts of the data to standard output.
#pragma once
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include "chunk.h"
#include "dataReader.h"
#include "simple3ds.h"

class Reader {
public:
  explicit Reader(const std::vector<unsigned char>& bytes);
  explicit Reader(std::ifstream& stream);
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
  ~Reader();

  // The size of the data, 0 when it cannot be told.
  std::uint64_t DataSize() const { return size_; }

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
  // Counts one list item against the budget; false once it is spent.
  bool TakeItem();
  // The index of the last material of that name, or -1.
  std::int64_t FindMaterial(const std::vector<Simple3dsMaterial>& materials, const std::string& name);

  std::unique_ptr<DataReader> data_;
  std::uint64_t size_ = 0;
  // A list may read past its chunk into the following bytes, so lists can overlap;
  // this bounds what all lists of one load hold together to a few times the data.
  std::uint64_t itemBudget_ = 0;
  const std::vector<Simple3dsMaterial>* indexedMaterials_ = nullptr;
  std::size_t indexedCount_ = 0;
  std::unordered_map<std::string, std::size_t> lastMaterialOfName_;
};
