/*
 * Builds the materials and meshes of a scene from the nested chunks of 3DS data, held in memory or
 * in a file stream. Walk steps through a chunk's children and hands each to the handler for its
 * id, which walks deeper or reads values through data_; other ids are skipped by their length. A
 * false result passes up through the enclosing walks, while materials and meshes already finished
 * stay in the scene. Materials must come before the meshes that name them.
 */
#include "reader.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include "byteReader.h"
#include "fileReader.h"
#include "littleEndian.h"

namespace {

constexpr std::uint64_t kMaxPosition = 0xFFFFFFFFull;
// Only the first items of every list are traced.
constexpr std::uint32_t kTracedItems = 20;
// The budgets of one load, per byte of data. Every list item takes at least 8 bytes
// of a well-formed file and every face index of a material group 2; at 4 units an
// item and 1 an index, a unit per byte leaves room for twice that.
constexpr std::uint32_t kItemUnits = 4;
constexpr std::uint32_t kIndexUnits = 1;
// Every header takes 6 bytes of a well-formed file and is walked once; its texts
// are read once.
constexpr std::uint64_t kBytesPerHeaderVisit = 3;
constexpr std::uint64_t kTextBytesPerByte = 2;
constexpr std::uint32_t kFaceSize = 8;
constexpr std::uint32_t kIndexSize = 2;

enum : std::uint16_t {
  CHUNK_COLOR_F = 0x0010,
  CHUNK_COLOR_24 = 0x0011,
  CHUNK_LIN_COLOR_24 = 0x0012,
  CHUNK_LIN_COLOR_F = 0x0013,
  CHUNK_INT_PERCENTAGE = 0x0030,
  CHUNK_FLOAT_PERCENTAGE = 0x0031,
  CHUNK_MDATA = 0x3D3D,
  CHUNK_NAMED_OBJECT = 0x4000,
  CHUNK_N_TRI_OBJECT = 0x4100,
  CHUNK_POINT_ARRAY = 0x4110,
  CHUNK_FACE_ARRAY = 0x4120,
  CHUNK_MSH_MAT_GROUP = 0x4130,
  CHUNK_TEX_VERTS = 0x4140,
  CHUNK_M3DMAGIC = 0x4D4D,
  CHUNK_MAT_NAME = 0xA000,
  CHUNK_MAT_AMBIENT = 0xA010,
  CHUNK_MAT_DIFFUSE = 0xA020,
  CHUNK_MAT_SPECULAR = 0xA030,
  CHUNK_MAT_SHIN2PCT = 0xA041,
  CHUNK_MAT_TRANSPARENCY = 0xA050,
  CHUNK_MAT_XPFALL = 0xA052,
  CHUNK_MAT_SELF_ILLUM = 0xA080,
  CHUNK_MAT_TEXMAP = 0xA200,
  CHUNK_MAT_MAPNAME = 0xA300,
  CHUNK_MAT_MAP_USCALE = 0xA354,
  CHUNK_MAT_MAP_VSCALE = 0xA356,
  CHUNK_MAT_MAP_ANG = 0xA35C,
  CHUNK_MAT_ENTRY = 0xAFFF
};

// The number 1 has its low byte first only on a little-endian processor; ReadFloatList then keeps
// the copied bytes as they are.
const bool kHostIsLittleEndian = [] {
  const std::uint16_t one = 1;
  std::uint8_t first = 0;
  std::memcpy(&first, &one, 1);
  return first == 1;
}();

// A position as the byte source takes it; false when it lies beyond 32 bits.
bool ToPosition(std::uint64_t pos, std::uint32_t& out)
{
  if (pos > kMaxPosition)
    return false;
  out = static_cast<std::uint32_t>(pos);
  return true;
}

}  // namespace

// The vector is referenced, not copied, so it must outlive this reader.
Reader::Reader(const std::vector<unsigned char>& bytes) : data_(std::make_unique<ByteReader>(bytes))
{
  SetBudgets(bytes.size());
}

Reader::Reader(std::ifstream& stream)
{
  auto file = std::make_unique<FileReader>(stream);
  // The size is asked before data_ takes the object over. An unknown size counts as 0, which
  // leaves no budget for any header.
  SetBudgets(file->Size() < 0 ? 0 : static_cast<std::uint64_t>(file->Size()));
  data_ = std::move(file);
}

// Lengths and counts come from the data, and nested chunks may claim the same bytes again; the
// budgets keep the total work in proportion to the size. 600 bytes allow 200 header visits, 150
// list items of 4 units and 1200 bytes of text.
void Reader::SetBudgets(std::uint64_t size)
{
  size_ = size;
  itemBudget_ = size;
  headerBudget_ = size / kBytesPerHeaderVisit;
  textBudget_ = size * kTextBytesPerByte;
}

Reader::~Reader() = default;

// Reads a 16-bit id and a 32-bit length that counts these six bytes too. At 100 with length 30 the
// data runs from 106 to 130, where the next sibling starts. The end is checked against the 32-bit
// range only, not against the parent or the data.
bool Reader::ReadChunk(Chunk& chunk, std::uint32_t pos)
{
  chunk.valid = false;
  chunk.start = chunk.dataStart = chunk.dataEnd = chunk.next = 0;
  std::uint32_t lengthPos = 0;
  if (!data_->ReadUint16(chunk.id, pos) || !ToPosition(std::uint64_t(pos) + 2, lengthPos) ||
      !data_->ReadUint32(chunk.length, lengthPos))
    return false;
  // A length under 6 would put the next header inside this one, and 0 would keep Walk on the same
  // spot.
  if (chunk.length < 6 || std::uint64_t(pos) + chunk.length > kMaxPosition)
    return false;
  chunk.start = pos;
  chunk.dataStart = pos + 6;
  chunk.dataEnd = chunk.next = pos + chunk.length;
  chunk.valid = true;
  std::cout << "Chunk ID: " << std::hex << chunk.id << std::dec << " (" << chunk.GetName() << ")" << std::endl;
  std::cout << "Chunk size: " << chunk.length << "(" << std::hex << chunk.length << std::dec << ")" << std::endl;
  return true;
}

bool Reader::ReadChunk(Chunk& chunk, std::uint32_t pos, std::uint32_t limit)
{
  if (std::uint64_t(pos) + 6 > limit) {
    chunk.valid = false;
    chunk.start = chunk.dataStart = chunk.dataEnd = chunk.next = 0;
    return false;
  }
  return ReadChunk(chunk, pos);
}

// Calls `handle` for one child after another until fewer than 6 bytes remain before the parent's
// end. With an end of 130, children at 106 (length 10) and 116 (length 14) lead to 130, and the
// loop stops. A header that cannot be read ends the list without failure, so what came before it
// is kept; a handler's false or a spent header budget fails the walk.
template <class Handler>
bool Reader::Walk(const Chunk& parent, std::uint64_t from, Handler&& handle)
{
  std::uint64_t pos = from;
  while (pos + 6 <= parent.dataEnd) {
    if (!TakeHeaderVisit())
      return false;
    Chunk child;
    if (!ReadChunk(child, static_cast<std::uint32_t>(pos)))
      return true;
    if (!handle(child))
      return false;
    pos = child.next;
  }
  return true;
}

bool Reader::TakeHeaderVisit()
{
  if (headerBudget_ == 0)
    return false;
  --headerBudget_;
  return true;
}

// Charges the text's bytes plus its zero: "Rock" costs 5. A text dearer than what is left fails
// even when it was read, and empties the budget.
bool Reader::ReadText(std::string& out, std::uint32_t pos)
{
  const bool ok = data_->ReadString(out, pos);
  const std::uint64_t cost = std::uint64_t(out.size()) + 1;
  if (cost > textBudget_) {
    textBudget_ = 0;
    return false;
  }
  textBudget_ -= cost;
  return ok;
}

// Grants the least of what the count asks for, what the data holds from `first` on and what the
// budget pays for, and charges for it. With 1000 bytes and a full budget, 20 items of 12 bytes at
// 900, 4 units each, become 8 for 32 units. Callers compare the result with the count to notice a
// short list.
std::uint32_t Reader::ListCount(std::uint64_t first, std::uint32_t n, std::uint32_t itemSize, std::uint32_t units)
{
  // Positions are 32-bit, so no byte beyond them can be read.
  const std::uint64_t end = std::min<std::uint64_t>(size_, kMaxPosition);
  const std::uint64_t inData = end > first ? (end - first) / itemSize : 0;
  const std::uint64_t inBudget = itemBudget_ / units;
  const auto count = static_cast<std::uint32_t>(std::min<std::uint64_t>({n, inData, inBudget}));
  itemBudget_ -= std::uint64_t(count) * units;
  return count;
}

// Copies from the source's current position, so the list's count must be the last thing read
// before: ReadUint16 leaves the position right behind it.
bool Reader::CopyList(void* out, std::size_t bytes)
{
  return bytes == 0 || data_->ReadBytes(static_cast<std::uint8_t*>(out), static_cast<std::uint32_t>(bytes));
}

// Appends records by copying the file's bytes straight into the vector's new tail. A short list
// keeps the items that were there; a failed copy takes the new ones off again and gives 0.
template <class Item, int Floats>
std::uint32_t Reader::ReadFloatList(std::vector<Item>& items, std::uint64_t first, std::uint32_t n)
{
  static_assert(sizeof(Item) == Floats * sizeof(float), "a record is its floats");
  constexpr std::uint32_t itemSize = Floats * 4;
  const std::uint32_t count = ListCount(first, n, itemSize, kItemUnits);
  const std::size_t old = items.size();
  items.resize(old + count);
  auto* bytes = reinterpret_cast<std::uint8_t*>(items.data() + old);
  if (!CopyList(bytes, std::size_t(count) * itemSize)) {
    items.resize(old);
    return 0;
  }
  // The file's floats are little-endian; where the processor's are not, turn them.
  if (!kHostIsLittleEndian) {
    for (std::size_t i = 0; i < std::size_t(count) * Floats; ++i) {
      const float value = LittleEndianFloat(bytes + 4 * i);
      std::memcpy(bytes + 4 * i, &value, 4);
    }
  }
  return count;
}
bool Reader::Read_M3DMAGIC(Simple3dsScene& scene, const Chunk& chunk)
{
  return Walk(chunk, chunk.dataStart, [&](const Chunk& child) {
    return child.id == CHUNK_MDATA ? Read_MDATA(scene, child) : true;
  });
}

// Handles the children in file order. A mesh sees only the materials read so far, and a face group
// that names a later one fails the whole walk.
bool Reader::Read_MDATA(Simple3dsScene& scene, const Chunk& chunk)
{
  return Walk(chunk, chunk.dataStart, [&](const Chunk& child) {
    switch (child.id) {
    case CHUNK_MAT_ENTRY:
      return Read_MAT_ENTRY(scene, child);
    case CHUNK_NAMED_OBJECT:
      return Read_NAMED_OBJECT(scene, child);
    default:
      return true;
    }
  });
}

// Gathers the values in a local material and appends it only when the walk succeeds, so a failure
// leaves no half-filled one. Its place in scene.materials is the index that faces store later.
bool Reader::Read_MAT_ENTRY(Simple3dsScene& scene, const Chunk& chunk)
{
  Simple3dsMaterial material;
  const bool ok = Walk(chunk, chunk.dataStart, [&](const Chunk& child) {
    switch (child.id) {
    case CHUNK_MAT_NAME:
      return Read_MAT_NAME(material, child);
    case CHUNK_MAT_AMBIENT:
      return Read_MAT_AMBIENT(material, child);
    case CHUNK_MAT_DIFFUSE:
      return Read_MAT_DIFFUSE(material, child);
    case CHUNK_MAT_SPECULAR:
      return Read_MAT_SPECULAR(material, child);
    case CHUNK_MAT_SHIN2PCT:
      return Read_Percentage(material.shininess, child);
    case CHUNK_MAT_TRANSPARENCY:
      return Read_Percentage(material.transparency, child);
    case CHUNK_MAT_XPFALL:
      return Read_Percentage(material.xpfall, child);
    case CHUNK_MAT_SELF_ILLUM:
      material.selfIllum = true;
      return true;
    case CHUNK_MAT_TEXMAP:
      return Read_MAT_TEXMAP(material.texture, child);
    default:
      return true;
    }
  });
  if (!ok)
    return false;
  scene.materials.push_back(std::move(material));
  return true;
}

bool Reader::Read_MAT_NAME(Simple3dsMaterial& material, const Chunk& chunk)
{
  std::string name;
  if (!ReadText(name, chunk.dataStart))
    return false;
  material.name = name;
  std::cout << "Material name:  " << material.name << std::endl;
  return true;
}

// `color` is a reference, so it shows what Read_Color stored, whichever argument the caller
// evaluates first.
bool Reader::TraceColor(const char* what, bool ok, const Simple3dsColor& color)
{
  if (ok)
    std::cout << what << color.r << ", " << color.g << ", " << color.b << std::endl;
  return ok;
}

bool Reader::Read_MAT_AMBIENT(Simple3dsMaterial& material, const Chunk& chunk)
{
  return TraceColor("Ambient color: ", Read_Color(material.ambient, chunk), material.ambient);
}

bool Reader::Read_MAT_DIFFUSE(Simple3dsMaterial& material, const Chunk& chunk)
{
  return TraceColor("Diffuse color: ", Read_Color(material.diffuse, chunk), material.diffuse);
}

bool Reader::Read_MAT_SPECULAR(Simple3dsMaterial& material, const Chunk& chunk)
{
  return TraceColor("Specular color: ", Read_Color(material.specular, chunk), material.specular);
}

bool Reader::Read_MAT_SHIN2PCT(Simple3dsMaterial& material, const Chunk& chunk)
{
  return Read_Percentage(material.shininess, chunk);
}

bool Reader::Read_MAT_TRANSPARENCY(Simple3dsMaterial& material, const Chunk& chunk)
{
  return Read_Percentage(material.transparency, chunk);
}

bool Reader::Read_MAT_XPFALL(Simple3dsMaterial& material, const Chunk& chunk)
{
  return Read_Percentage(material.xpfall, chunk);
}

// Takes float values as they are and divides bytes by 255, so 255, 51, 0 give 1, 0.2, 0. A linear
// colour wins over a plain one in either order; among equals the last wins. Without a colour child
// the value stays and the result is true.
bool Reader::Read_Color(Simple3dsColor& color, const Chunk& chunk)
{
  bool linearMet = false;
  return Walk(chunk, chunk.dataStart, [&](const Chunk& child) {
    const std::uint32_t p = child.dataStart;
    Simple3dsColor read;
    switch (child.id) {
    case CHUNK_COLOR_F:
    case CHUNK_LIN_COLOR_F:
      if (!data_->ReadFloat(read.r, p) || !data_->ReadFloat(read.g, p + 4) || !data_->ReadFloat(read.b, p + 8))
        return false;
      break;
    case CHUNK_COLOR_24:
    case CHUNK_LIN_COLOR_24: {
      std::uint8_t r = 0, g = 0, b = 0;
      if (!data_->ReadUint8(r, p) || !data_->ReadUint8(g, p + 1) || !data_->ReadUint8(b, p + 2))
        return false;
      read.r = r / 255.0f;
      read.g = g / 255.0f;
      read.b = b / 255.0f;
      break;
    }
    default:
      return true;
    }
    const bool linear = child.id == CHUNK_LIN_COLOR_F || child.id == CHUNK_LIN_COLOR_24;
    if (linear || !linearMet)
      color = read;
    linearMet = linearMet || linear;
    return true;
  });
}

bool Reader::Read_INT_PERCENTAGE(std::uint16_t& value, const Chunk& chunk)
{
  return data_->ReadUint16(value, chunk.dataStart);
}

bool Reader::Read_FLOAT_PERCENTAGE(float& value, const Chunk& chunk)
{
  return data_->ReadFloat(value, chunk.dataStart);
}

// A whole-number child is divided by 100, so 25 gives 0.25; a float child is stored unscaled. The
// last child of either kind counts, and without one the value stays.
bool Reader::Read_Percentage(float& value, const Chunk& chunk)
{
  return Walk(chunk, chunk.dataStart, [&](const Chunk& child) {
    if (child.id == CHUNK_INT_PERCENTAGE) {
      std::uint16_t percent = 0;
      if (!Read_INT_PERCENTAGE(percent, child))
        return false;
      value = percent / 100.0f;
    } else if (child.id == CHUNK_FLOAT_PERCENTAGE) {
      float percent = 0.0f;
      if (!Read_FLOAT_PERCENTAGE(percent, child))
        return false;
      value = percent;
    }
    return true;
  });
}

bool Reader::Read_MAT_TEXMAP(Simple3dsTextureMap& texture, const Chunk& chunk)
{
  return Walk(chunk, chunk.dataStart, [&](const Chunk& child) {
    switch (child.id) {
    case CHUNK_MAT_MAPNAME:
      return ReadText(texture.name, child.dataStart);
    case CHUNK_MAT_MAP_USCALE:
      return data_->ReadFloat(texture.uScale, child.dataStart);
    case CHUNK_MAT_MAP_VSCALE:
      return data_->ReadFloat(texture.vScale, child.dataStart);
    case CHUNK_MAT_MAP_ANG:
      return data_->ReadFloat(texture.angle, child.dataStart);
    case CHUNK_INT_PERCENTAGE: {
      std::uint16_t percent = 0;
      if (!Read_INT_PERCENTAGE(percent, child))
        return false;
      texture.percent = percent / 100.0f;
      return true;
    }
    default:
      return true;
    }
  });
}

// The child chunks start behind the name and its zero byte: with data at 106 and the name "Hill",
// at 111.
bool Reader::Read_NAMED_OBJECT(Simple3dsScene& scene, const Chunk& chunk)
{
  std::string name;
  if (!ReadText(name, chunk.dataStart))
    return false;
  std::cout << "Named object name: " << name << std::endl;
  return Walk(chunk, std::uint64_t(chunk.dataStart) + name.size() + 1, [&](const Chunk& child) {
    return child.id == CHUNK_N_TRI_OBJECT ? Read_N_TRI_OBJECT(scene, child) : true;
  });
}

// Fills a local mesh and appends it only when the walk succeeds, so no partly read mesh enters the
// scene.
bool Reader::Read_N_TRI_OBJECT(Simple3dsScene& scene, const Chunk& chunk)
{
  Simple3dsMesh mesh;
  const bool ok = Walk(chunk, chunk.dataStart, [&](const Chunk& child) {
    switch (child.id) {
    case CHUNK_POINT_ARRAY:
      return Read_POINT_ARRAY(mesh, child);
    case CHUNK_FACE_ARRAY:
      return Read_FACE_ARRAY(mesh, scene.materials, child);
    case CHUNK_TEX_VERTS:
      return Read_TEX_VERTS(mesh, child);
    default:
      return true;
    }
  });
  if (!ok)
    return false;
  scene.meshes.push_back(std::move(mesh));
  const Simple3dsMesh& added = scene.meshes.back();
  std::cout << "Mesh[" << scene.meshes.size() - 1 << "]:" << std::endl;
  std::cout << "- nVertices: " << added.vertices.size() << std::endl;
  std::cout << "- nFaces: " << added.faces.size() << std::endl;
  return true;
}

// ReadFloatList goes on from the position that reading the count left, so no other read may come
// between. A short list gives false, and Read_N_TRI_OBJECT then drops the mesh.
bool Reader::Read_POINT_ARRAY(Simple3dsMesh& mesh, const Chunk& chunk)
{
  std::uint16_t n = 0;
  if (!data_->ReadUint16(n, chunk.dataStart))
    return false;
  const std::size_t old = mesh.vertices.size();
  const std::uint32_t count = ReadFloatList<Simple3dsVertex, 3>(mesh.vertices, std::uint64_t(chunk.dataStart) + 2, n);
  for (std::uint32_t i = 0; i < count && i < kTracedItems; ++i) {
    const Simple3dsVertex& v = mesh.vertices[old + i];
    std::cout << v.x << " " << v.y << " " << v.z << std::endl;
  }
  return count == n;
}

// Works like Read_POINT_ARRAY, with 8 bytes per record instead of 12.
bool Reader::Read_TEX_VERTS(Simple3dsMesh& mesh, const Chunk& chunk)
{
  std::uint16_t n = 0;
  if (!data_->ReadUint16(n, chunk.dataStart))
    return false;
  const std::size_t old = mesh.uvs.size();
  const std::uint32_t count = ReadFloatList<Simple3dsUV, 2>(mesh.uvs, std::uint64_t(chunk.dataStart) + 2, n);
  for (std::uint32_t i = 0; i < count && i < kTracedItems; ++i) {
    const Simple3dsUV& uv = mesh.uvs[old + i];
    std::cout << uv.u << " " << uv.v << std::endl;
  }
  return count == n;
}

// Reads a count and 8-byte records, then walks the chunks behind them. With data at 200 and 3
// faces, the records start at 202 and the chunks at 202 + 24 = 226.
bool Reader::Read_FACE_ARRAY(Simple3dsMesh& mesh, const std::vector<Simple3dsMaterial>& materials, const Chunk& chunk)
{
  std::uint16_t n = 0;
  if (!data_->ReadUint16(n, chunk.dataStart))
    return false;
  const std::uint64_t first = std::uint64_t(chunk.dataStart) + 2;
  std::uint32_t count = ListCount(first, n, kFaceSize, kItemUnits);
  // scratch_ is shared with Read_MSH_MAT_GROUP, so the faces are decoded from it before the Walk
  // below can fill it anew.
  scratch_.resize(std::size_t(count) * kFaceSize);
  if (!CopyList(scratch_.data(), scratch_.size()))
    count = 0;
  const std::size_t old = mesh.faces.size();
  mesh.faces.resize(old + count);
  const std::uint8_t* p = scratch_.data();
  for (Simple3dsFace* f = mesh.faces.data() + old; f != mesh.faces.data() + old + count; ++f, p += kFaceSize) {
    f->a = LittleEndianUint16(p);
    f->b = LittleEndianUint16(p + 2);
    f->c = LittleEndianUint16(p + 4);
    f->flags = LittleEndianUint16(p + 6);
  }
  for (std::uint32_t i = 0; i < count && i < kTracedItems; ++i) {
    const Simple3dsFace& f = mesh.faces[old + i];
    std::cout << f.a << " " << f.b << " " << f.c << " " << f.flags << std::endl;
  }
  // The chunks' place follows from n, and material groups refer to faces by number, so a short
  // list stops here.
  if (count != n)
    return false;
  return Walk(chunk, first + std::uint64_t(kFaceSize) * n, [&](const Chunk& child) {
    return child.id == CHUNK_MSH_MAT_GROUP ? Read_MSH_MAT_GROUP(mesh, materials, child) : true;
  });
}

// Gives the index of the last material with this name, or -1: "Rock", "Grass", "Rock" give 2 for
// "Rock". The map is kept between calls and extended by the materials added since, which spares a
// search through all of them for each group.
std::int64_t Reader::FindMaterial(const std::vector<Simple3dsMaterial>& materials, const std::string& name)
{
  // Materials are only appended during a load, so the index grows with them; a later
  // material of a name replaces the earlier one, which keeps the last of that name.
  if (indexedMaterials_ != &materials || indexedCount_ > materials.size()) {
    // Another vector, or one that has shrunk, makes the stored indexes useless, so the map starts
    // anew.
    indexedMaterials_ = &materials;
    indexedCount_ = 0;
    lastMaterialOfName_.clear();
  }
  for (; indexedCount_ < materials.size(); ++indexedCount_)
    lastMaterialOfName_[materials[indexedCount_].name] = indexedCount_;
  const auto found = lastMaterialOfName_.find(name);
  return found == lastMaterialOfName_.end() ? -1 : static_cast<std::int64_t>(found->second);
}

// Gives one material to the faces that the group lists by number. With data at 300 and the name
// "Rock", the count is at 305 and the numbers start at 307. A face listed by several groups keeps
// the material of the last.
bool Reader::Read_MSH_MAT_GROUP(Simple3dsMesh& mesh, const std::vector<Simple3dsMaterial>& materials,
                                const Chunk& chunk)
{
  std::string name;
  if (!ReadText(name, chunk.dataStart) || materials.empty())
    return false;
  const std::int64_t index = FindMaterial(materials, name);
  // A face holds 16 bits and 0xFFFF means no material: a later index cannot be named.
  if (index < 0 || index >= Simple3dsNoMaterial)
    return false;
  const std::uint64_t countPos = std::uint64_t(chunk.dataStart) + name.size() + 1;
  std::uint16_t count = 0;
  // Both count bytes must lie within 32-bit positions, or the cast would cut the place short.
  if (countPos + 2 > kMaxPosition + 1 || !data_->ReadUint16(count, static_cast<std::uint32_t>(countPos)))
    return false;
  std::uint32_t read = ListCount(countPos + 2, count, kIndexSize, kIndexUnits);
  scratch_.resize(std::size_t(read) * kIndexSize);
  if (!CopyList(scratch_.data(), scratch_.size()))
    read = 0;
  const std::uint8_t* p = scratch_.data();
  for (std::uint32_t i = 0; i < read; ++i, p += kIndexSize) {
    const std::uint16_t face = LittleEndianUint16(p);
    if (face >= mesh.faces.size())
      return false;
    mesh.faces[face].material = static_cast<std::uint16_t>(index);
  }
  return read == count;
}
