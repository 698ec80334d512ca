/*
 * Builds a scene from 3DS bytes by walking nested chunks, each headed by a 16-bit id and a 32-bit
 * length that includes those 6 bytes. Load picks the handler for the top chunk; from there Walk
 * reads child headers and hands them to a lambda that chooses the next handler. A false from a
 * handler travels up through the enclosing walks and fails the load, while unknown ids are
 * skipped. Three budgets, set from the input size and shared by the whole load, limit items,
 * headers and text. Materials must come before the meshes that name them.
 */
#include "PerItemReader.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include "byteReader.h"

namespace {

// Held in 64 bits so that sums can be compared with it before they are narrowed.
constexpr std::uint64_t kMaxPosition = 0xFFFFFFFFull;
// Only the first items of every list are traced.
constexpr std::uint32_t kTracedItems = 20;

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

// A position as the byte source takes it; false when it lies beyond 32 bits.
bool ToPosition(std::uint64_t pos, std::uint32_t& out)
{
  if (pos > kMaxPosition)
    return false;
  out = static_cast<std::uint32_t>(pos);
  return true;
}


// The position of item `index` of a list that starts at `first`; false when the
// item's last byte lies beyond 32 bits.
bool ItemPosition(std::uint64_t first, std::uint32_t index, std::uint32_t itemSize, std::uint32_t& out)
{
  // Widened before multiplying, so nothing wraps. With first = 0xFFFFFFF8 and items of 8 bytes,
  // item 0 ends exactly at 0xFFFFFFFF and is accepted; item 1 is refused.
  const std::uint64_t pos = first + std::uint64_t(index) * itemSize;
  if (pos + itemSize - 1 > kMaxPosition)
    return false;
  out = static_cast<std::uint32_t>(pos);
  return true;
}

}  // namespace

// The budgets are computed from size_, which is declared before them and so initialised first. An
// input of 600 bytes gets 600 item units (150 items at 4 units), 200 header visits and 1200 text
// bytes.
PerItemReader::PerItemReader(const std::vector<unsigned char>& bytes)
    : data_(std::make_unique<ByteReader>(bytes)), size_(bytes.size()), itemBudget_(size_), headerBudget_(size_ / 3),
      textBudget_(size_ * 2)
{
}

// On failure the scene keeps the materials and meshes that were finished before the error.
// Exceptions, such as a failed allocation, are turned into false.
bool PerItemReader::Load(Simple3dsScene& scene, const std::vector<unsigned char>& bytes)
{
  try {
    PerItemReader reader(bytes);
    Chunk top;
    // An unreadable top header, or below a top id of another kind, counts as a successful load
    // that adds nothing. This header is not charged to the header budget.
    if (!reader.ReadChunk(top, 0))
      return true;
    if (top.id == CHUNK_MDATA)
      return reader.Read_MDATA(scene, top);
    if (top.id == CHUNK_M3DMAGIC)
      return reader.Read_M3DMAGIC(scene, top);
    return true;
  } catch (const std::exception& e) {
    std::cout << "Exception!" << std::endl;
    std::cout << e.what() << std::endl;
    return false;
  }
}

bool PerItemReader::ReadChunk(Chunk& chunk, std::uint32_t pos)
{
  // Cleared first, so that a failed read leaves a chunk that is invalid and has no extent.
  chunk.valid = false;
  chunk.start = chunk.dataStart = chunk.dataEnd = chunk.next = 0;
  std::uint32_t lengthPos = 0;
  if (!data_->ReadUint16(chunk.id, pos) || !ToPosition(std::uint64_t(pos) + 2, lengthPos) ||
      !data_->ReadUint32(chunk.length, lengthPos))
    return false;
  // A length below 6 would place the next chunk inside this header, and 0 would make Walk stay on
  // the same spot. The 64-bit sum ensures that the 32-bit additions below cannot wrap.
  if (chunk.length < 6 || std::uint64_t(pos) + chunk.length > kMaxPosition)
    return false;
  chunk.start = pos;
  chunk.dataStart = pos + 6;
  // With pos 16 and length 20 the data runs from 22 up to 36, where the next chunk starts. The end
  // is not compared with the input size here; ItemsInChunk does that for its own use.
  chunk.dataEnd = chunk.next = pos + chunk.length;
  chunk.valid = true;
  // std::hex stays in force on the stream, so std::dec has to follow or later numbers would print
  // in hex.
  std::cout << "Chunk ID: " << std::hex << chunk.id << std::dec << " (" << chunk.GetName() << ")" << std::endl;
  std::cout << "Chunk size: " << chunk.length << "(" << std::hex << chunk.length << std::dec << ")" << std::endl;
  return true;
}

// Requires just the 6 header bytes to fit before limit; the chunk's own length may reach beyond
// it.
bool PerItemReader::ReadChunk(Chunk& chunk, std::uint32_t pos, std::uint32_t limit)
{
  if (std::uint64_t(pos) + 6 > limit) {
    chunk.valid = false;
    chunk.start = chunk.dataStart = chunk.dataEnd = chunk.next = 0;
    return false;
  }
  return ReadChunk(chunk, pos);
}

template <class Handler>
bool PerItemReader::Walk(const Chunk& parent, std::uint64_t from, Handler&& handle)
{
  std::uint64_t pos = from;
  // A tail of fewer than 6 bytes cannot hold a header and is ignored. The test also proves that
  // pos fits in 32 bits, which the cast below relies on.
  while (pos + 6 <= parent.dataEnd) {
    if (!TakeHeaderVisit())
      return false;
    Chunk child;
    // A bad header ends this walk without an error: what was read stays, and the rest of the
    // parent is skipped. Running out of header visits, by contrast, fails the load.
    if (!ReadChunk(child, static_cast<std::uint32_t>(pos)))
      return true;
    if (!handle(child))
      return false;
    // next lies at least 6 bytes further on, so the loop moves forward whatever the handler read.
    pos = child.next;
  }
  return true;
}

// Used to size reservations, so that a large declared count alone does not allocate memory. From
// 100 to a data end of 160, items of 12 bytes give 5. The cap of 0xFFFF matches the 16-bit counts
// of the lists.
std::uint32_t PerItemReader::ItemsInChunk(const Chunk& chunk, std::uint64_t from, std::uint32_t itemSize) const
{
  const std::uint64_t end = std::min<std::uint64_t>(chunk.dataEnd, size_);
  // Without the comparison, a start beyond the end would wrap in the unsigned subtraction.
  return end > from ? static_cast<std::uint32_t>(std::min<std::uint64_t>((end - from) / itemSize, 0xFFFFu)) : 0;
}

// Charges are at most one unit for every two bytes: 4 for an item of 8 or 12 bytes, 1 for a 2-byte
// face index. Lists that are read once therefore fit the budget; reading the same bytes again and
// again uses it up. A refused charge takes nothing.
bool PerItemReader::TakeItem(std::uint32_t units)
{
  if (itemBudget_ < units)
    return false;
  itemBudget_ -= units;
  return true;
}

// Separate headers need 6 bytes each, so 600 bytes hold at most 100 of them, while the budget
// allows 200 visits. Overlapping chunks can cause more visits than that, since a child may run
// past its parent's end and its bytes be walked again.
bool PerItemReader::TakeHeaderVisit()
{
  if (headerBudget_ == 0)
    return false;
  --headerBudget_;
  return true;
}

bool PerItemReader::ReadText(std::string& out, std::uint32_t pos)
{
  const bool ok = data_->ReadString(out, pos);
  // The extra 1 stands for the terminating zero. The charge comes after the read and applies even
  // if the read failed.
  if (out.size() + 1 > textBudget_) {
    // Emptying the budget makes every later text fail as well, since even an empty string costs 1.
    textBudget_ = 0;
    return false;
  }
  textBudget_ -= out.size() + 1;
  return ok;
}

// Several CHUNK_MDATA children all add to the same scene.
bool PerItemReader::Read_M3DMAGIC(Simple3dsScene& scene, const Chunk& chunk)
{
  return Walk(chunk, chunk.dataStart, [&](const Chunk& child) {
    return child.id == CHUNK_MDATA ? Read_MDATA(scene, child) : true;
  });
}

bool PerItemReader::Read_MDATA(Simple3dsScene& scene, const Chunk& chunk)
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

// Filled locally and appended after a complete walk, so a half-read material does not reach the
// scene. Its place in scene.materials is the index that faces store.
bool PerItemReader::Read_MAT_ENTRY(Simple3dsScene& scene, const Chunk& chunk)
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
      // The presence of the chunk is enough; its content is not read.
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

bool PerItemReader::Read_MAT_NAME(Simple3dsMaterial& material, const Chunk& chunk)
{
  // Read into a local, so a failed read leaves the material's name as it was.
  std::string name;
  if (!ReadText(name, chunk.dataStart))
    return false;
  material.name = name;
  std::cout << "Material name:  " << material.name << std::endl;
  return true;
}

// Passes ok through unchanged, so a caller can trace and return in one expression.
bool PerItemReader::TraceColor(const char* what, bool ok, const Simple3dsColor& color)
{
  if (ok)
    std::cout << what << color.r << ", " << color.g << ", " << color.b << std::endl;
  return ok;
}

bool PerItemReader::Read_MAT_AMBIENT(Simple3dsMaterial& material, const Chunk& chunk)
{
  // The color goes in by reference, so the trace sees what Read_Color stored, in whichever order
  // the arguments are evaluated.
  return TraceColor("Ambient color: ", Read_Color(material.ambient, chunk), material.ambient);
}

bool PerItemReader::Read_MAT_DIFFUSE(Simple3dsMaterial& material, const Chunk& chunk)
{
  return TraceColor("Diffuse color: ", Read_Color(material.diffuse, chunk), material.diffuse);
}

bool PerItemReader::Read_MAT_SPECULAR(Simple3dsMaterial& material, const Chunk& chunk)
{
  return TraceColor("Specular color: ", Read_Color(material.specular, chunk), material.specular);
}

bool PerItemReader::Read_MAT_SHIN2PCT(Simple3dsMaterial& material, const Chunk& chunk)
{
  return Read_Percentage(material.shininess, chunk);
}

bool PerItemReader::Read_MAT_TRANSPARENCY(Simple3dsMaterial& material, const Chunk& chunk)
{
  return Read_Percentage(material.transparency, chunk);
}

bool PerItemReader::Read_MAT_XPFALL(Simple3dsMaterial& material, const Chunk& chunk)
{
  return Read_Percentage(material.xpfall, chunk);
}

// A linear color wins over a plain one in either order; among colors of the same kind the last one
// wins. Without a color child the old value stays and the result is true.
bool PerItemReader::Read_Color(Simple3dsColor& color, const Chunk& chunk)
{
  bool linearMet = false;
  return Walk(chunk, chunk.dataStart, [&](const Chunk& child) {
    const std::uint32_t p = child.dataStart;
    // A temporary, so a read that fails halfway does not leave a mixed color behind.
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
      // Scales bytes to the range 0 to 1: 51 becomes 0.2 and 255 becomes 1.
      read.r = r / 255.0f;
      read.g = g / 255.0f;
      read.b = b / 255.0f;
      break;
    }
    default:
      return true;
    }
    const bool linear = child.id == CHUNK_LIN_COLOR_F || child.id == CHUNK_LIN_COLOR_24;
    // After a linear color, a plain one is still read, and can still fail, but is not stored.
    if (linear || !linearMet)
      color = read;
    linearMet = linearMet || linear;
    return true;
  });
}

bool PerItemReader::Read_INT_PERCENTAGE(std::uint16_t& value, const Chunk& chunk)
{
  return data_->ReadUint16(value, chunk.dataStart);
}

bool PerItemReader::Read_FLOAT_PERCENTAGE(float& value, const Chunk& chunk)
{
  return data_->ReadFloat(value, chunk.dataStart);
}

// The integer form is divided by 100, so 50 is stored as 0.5; the float form is stored as it
// stands. If both occur, the later one wins.
bool PerItemReader::Read_Percentage(float& value, const Chunk& chunk)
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

bool PerItemReader::Read_MAT_TEXMAP(Simple3dsTextureMap& texture, const Chunk& chunk)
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
    // The percentage is a direct child of the map, so it is decoded here instead of through
    // Read_Percentage, which walks a chunk's children.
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

bool PerItemReader::Read_NAMED_OBJECT(Simple3dsScene& scene, const Chunk& chunk)
{
  std::string name;
  if (!ReadText(name, chunk.dataStart))
    return false;
  std::cout << "Named object name: " << name << std::endl;
  // Children start after the name and its terminating zero: with "Box" at 100 they begin at 104.
  // The name is traced but not stored in the mesh.
  return Walk(chunk, std::uint64_t(chunk.dataStart) + name.size() + 1, [&](const Chunk& child) {
    return child.id == CHUNK_N_TRI_OBJECT ? Read_N_TRI_OBJECT(scene, child) : true;
  });
}

// Collects one mesh locally and appends it after all its lists were read, so a failure inside adds
// no partial mesh.
bool PerItemReader::Read_N_TRI_OBJECT(Simple3dsScene& scene, const Chunk& chunk)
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
  // The counts come from the stored mesh, because the local one has been moved from.
  const Simple3dsMesh& added = scene.meshes.back();
  std::cout << "Mesh[" << scene.meshes.size() - 1 << "]:" << std::endl;
  std::cout << "- nVertices: " << added.vertices.size() << std::endl;
  std::cout << "- nFaces: " << added.faces.size() << std::endl;
  return true;
}

bool PerItemReader::Read_POINT_ARRAY(Simple3dsMesh& mesh, const Chunk& chunk)
{
  std::uint16_t n = 0;
  if (!data_->ReadUint16(n, chunk.dataStart))
    return false;
  const std::uint64_t first = std::uint64_t(chunk.dataStart) + 2;
  // Reserves for the smaller of the declared count and what the chunk holds: a count of 65535 over
  // 24 bytes of points reserves 2.
  mesh.vertices.reserve(mesh.vertices.size() + std::min<std::uint32_t>(n, ItemsInChunk(chunk, first, 12)));
  // The declared count drives the loop, so a list that the byte source cannot supply in full fails
  // instead of being cut short.
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint32_t p = 0;
    Simple3dsVertex v;
    // The conditions run left to right: position, reads, then the charge, so an item is paid for
    // once it has been read and added once it has been paid for.
    if (!ItemPosition(first, i, 12, p) || !data_->ReadFloat(v.x, p) || !data_->ReadFloat(v.y, p + 4) ||
        !data_->ReadFloat(v.z, p + 8) || !TakeItem(4))
      return false;
    mesh.vertices.push_back(v);
    if (i < kTracedItems)
      std::cout << v.x << " " << v.y << " " << v.z << std::endl;
  }
  return true;
}

bool PerItemReader::Read_TEX_VERTS(Simple3dsMesh& mesh, const Chunk& chunk)
{
  std::uint16_t n = 0;
  if (!data_->ReadUint16(n, chunk.dataStart))
    return false;
  const std::uint64_t first = std::uint64_t(chunk.dataStart) + 2;
  mesh.uvs.reserve(mesh.uvs.size() + std::min<std::uint32_t>(n, ItemsInChunk(chunk, first, 8)));
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint32_t p = 0;
    Simple3dsUV uv;
    // A UV costs 4 units like a point, though it takes 8 bytes instead of 12.
    if (!ItemPosition(first, i, 8, p) || !data_->ReadFloat(uv.u, p) || !data_->ReadFloat(uv.v, p + 4) ||
        !TakeItem(4))
      return false;
    mesh.uvs.push_back(uv);
    if (i < kTracedItems)
      std::cout << uv.u << " " << uv.v << std::endl;
  }
  return true;
}

// Reads the faces first and the material groups after them, because a group refers to faces by
// index.
bool PerItemReader::Read_FACE_ARRAY(Simple3dsMesh& mesh, const std::vector<Simple3dsMaterial>& materials, const Chunk& chunk)
{
  std::uint16_t n = 0;
  if (!data_->ReadUint16(n, chunk.dataStart))
    return false;
  const std::uint64_t first = std::uint64_t(chunk.dataStart) + 2;
  mesh.faces.reserve(mesh.faces.size() + std::min<std::uint32_t>(n, ItemsInChunk(chunk, first, 8)));
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint32_t p = 0;
    Simple3dsFace f;
    if (!ItemPosition(first, i, 8, p) || !data_->ReadUint16(f.a, p) || !data_->ReadUint16(f.b, p + 2) ||
        !data_->ReadUint16(f.c, p + 4) || !data_->ReadUint16(f.flags, p + 6) || !TakeItem(4))
      return false;
    mesh.faces.push_back(f);
    if (i < kTracedItems)
      std::cout << f.a << " " << f.b << " " << f.c << " " << f.flags << std::endl;
  }
  // Child chunks follow the last face directly: 12 faces of 8 bytes put them 96 bytes after first.
  return Walk(chunk, first + 8ull * n, [&](const Chunk& child) {
    return child.id == CHUNK_MSH_MAT_GROUP ? Read_MSH_MAT_GROUP(mesh, materials, child) : true;
  });
}

bool PerItemReader::Read_MSH_MAT_GROUP(Simple3dsMesh& mesh, const std::vector<Simple3dsMaterial>& materials,
                                const Chunk& chunk)
{
  std::string name;
  // A group in a scene that has no materials yet fails the load.
  if (!ReadText(name, chunk.dataStart) || materials.empty())
    return false;
  std::int64_t index = -1;
  // The search does not stop at a match, so with duplicate names the last material is used.
  for (std::size_t i = 0; i < materials.size(); ++i) {
    if (materials[i].name == name)
      index = static_cast<std::int64_t>(i);
  }
  // A face holds 16 bits and 0xFFFF means no material: a later index cannot be named.
  if (index < 0 || index >= Simple3dsNoMaterial)
    return false;
  std::uint32_t countPos = 0;
  std::uint16_t count = 0;
  // The count follows the name's terminating zero: with "Tak" at 200 it lies at 204 and the face
  // indices start at 206.
  if (!ItemPosition(std::uint64_t(chunk.dataStart) + name.size() + 1, 0, 2, countPos) ||
      !data_->ReadUint16(count, countPos))
    return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t p = 0;
    // An index equal to or above the number of faces fails the load, so the write below stays
    // inside the list.
    std::uint16_t face = 0;
    if (!ItemPosition(std::uint64_t(countPos) + 2, i, 2, p) || !data_->ReadUint16(face, p) || !TakeItem(1) ||
        face >= mesh.faces.size())
      return false;
    // A face named by several groups keeps the last one's material. The range check above makes
    // the cast lossless.
    mesh.faces[face].material = static_cast<std::uint16_t>(index);
  }
  return true;
}
