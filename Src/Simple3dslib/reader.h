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
  void SetBudgets(std::uint64_t size);
  bool TraceColor(const char* what, bool ok, const Simple3dsColor& color);
  // Counts one header visit against the walk's budget; false once it is spent.
  bool TakeHeaderVisit();
  // The text at `pos`, its bytes counted against the text budget; false when the
  // data ends before its zero byte or the budget is spent.
  bool ReadText(std::string& out, std::uint32_t pos);
  // How many items of the list of `n` items of `itemSize` bytes that starts at
  // `first` can be read: as many whole items as the data holds and the item budget
  // allows, each costing `units` of it, which it takes. Fewer than `n` is a fault.
  std::uint32_t ListCount(std::uint64_t first, std::uint32_t n, std::uint32_t itemSize, std::uint32_t units);
  // Copies `bytes` bytes of a list in one read; the list's count must be the last
  // thing read, so that the source stands at the list.
  bool CopyList(void* out, std::size_t bytes);
  // Reads a list of floats straight into `items`, records of `Floats` floats each
  // (vertices, texture coordinates). Returns how many were read.
  template <class Item, int Floats>
  std::uint32_t ReadFloatList(std::vector<Item>& items, std::uint64_t first, std::uint32_t n);
  // The index of the last material of that name, or -1.
  std::int64_t FindMaterial(const std::vector<Simple3dsMaterial>& materials, const std::string& name);

  std::unique_ptr<DataReader> data_;
  std::uint64_t size_ = 0;
  // A list may read past its chunk into the following bytes, so lists can overlap;
  // this bounds what all lists of one load hold together to a few times the data.
  std::uint64_t itemBudget_ = 0;
  // A child may run past its parent, so chunks can overlap and one header be walked
  // many times over; these bound the headers walked and the text read in one load
  // to a few times what a file of that size holds.
  std::uint64_t headerBudget_ = 0;
  std::uint64_t textBudget_ = 0;
  std::vector<std::uint8_t> scratch_;
  const std::vector<Simple3dsMaterial>* indexedMaterials_ = nullptr;
  std::size_t indexedCount_ = 0;
  std::unordered_map<std::string, std::size_t> lastMaterialOfName_;
};
