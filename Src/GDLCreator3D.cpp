// The 3D script: one GDL material (and texture) per 3DS material, and every
// mesh as one body per material of explicit vertices, edges, normals and
// triangles. Edges between faces that meet at less than the smoothing angle
// are written as smooth edges.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include "BinFileHelper.h"
#include "GDLCreator.h"
#include "NumText.h"
#include "simple3ds.h"

namespace {

const char* const kRule = "! ------------------------------------------------------------------------------";

constexpr double kPi = 3.141592653589793;
constexpr double kTolerance = 1e-6;
// The most bodies (meshes times materials and one) a script may hold.
constexpr std::size_t kMaxBodies = 2000000;

float FiniteOrZero(float value)
{
  return std::isfinite(value) ? value : 0.0f;
}

// Limited to 0 ... 1; a value that is not a number counts as 0.
float Lim(float value)
{
  if (std::isnan(value))
    return 0.0f;
  return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

float Mean(const Simple3dsColor& color)
{
  return (color.r + color.g + color.b) / 3.0f;
}

// One row assembled piece by piece; numbers in the "C" form of "%f" and "%d".
class Row {
public:
  Row& operator<<(const char* text)
  {
    text_.append(text);
    return *this;
  }
  Row& operator<<(const std::string& text)
  {
    text_.append(text);
    return *this;
  }
  Row& Int(long value)
  {
    char digits[24];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    text_.append(digits, static_cast<std::size_t>(written.ptr - digits));
    return *this;
  }
  Row& Num(double value)
  {
    AppendGDLNumber(text_, value);
    return *this;
  }
  void Clear() { text_.clear(); }
  const std::string& Text() const { return text_; }

private:
  std::string text_;
};

// The generated names of the scene's materials and textures: the name as a
// GDL string may hold it, followed by the material's index. A name that
// repeats an earlier one of its kind gets "_" and the index appended, so that
// no two materials (or textures) share a name.
struct SceneNames {
  std::vector<std::string> materials;
  std::vector<std::string> textures;  // empty for a material without a texture map
};

std::string UniqueName(std::string name, std::size_t index, std::set<std::string>& used)
{
  while (used.count(name) != 0)
    name += "_" + std::to_string(index);
  used.insert(name);
  return name;
}

// The texture's name: the map's file name without its last four characters
// (its extension).
std::string TextureBaseName(const std::string& mapName)
{
  return mapName.size() > 4 ? mapName.substr(0, mapName.size() - 4) : std::string();
}

// A name from the file keeps at most this many bytes before its index, so
// that every row that holds it stays far below the row limit.
constexpr std::size_t kMaxNameBytes = 127;

// The text cut to at most `maxBytes` bytes, never inside a UTF-8 character
// (at most three continuation bytes are given back).
std::string CutAtCharacter(std::string text, std::size_t maxBytes)
{
  if (text.size() <= maxBytes)
    return text;
  std::size_t cut = maxBytes;
  for (int back = 0; back < 3 && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80; ++back)
    --cut;
  text.resize(cut);
  return text;
}

std::string CleanName(const std::string& name)
{
  return CutAtCharacter(GDLStringText(name), kMaxNameBytes);
}

SceneNames MakeSceneNames(const std::vector<Simple3dsMaterial>& materials)
{
  SceneNames names;
  std::set<std::string> usedMaterials;
  std::set<std::string> usedTextures;
  for (std::size_t i = 0; i < materials.size(); ++i) {
    const std::string index = std::to_string(i);
    names.materials.push_back(UniqueName(CleanName(materials[i].name) + index, i, usedMaterials));
    std::string texture;
    if (!materials[i].texture.name.empty())
      texture = UniqueName(CleanName(TextureBaseName(materials[i].texture.name)) + index, i, usedTextures);
    names.textures.push_back(texture);
  }
  return names;
}

// One edge of a body between vertices low < high, with the faces on either side.
struct EdgeRecord {
  Int32 low;
  Int32 high;
  Int32 face1;
  Int32 dir1;
  Int32 face2;  // -1 while there is none
  Int32 dir2;   // 0 while there is no second face
  Int32 status; // 0, or 2 for a smooth edge
  Int32 number; // from 1 in the body
  Int32 key;    // the index of its key
  Int32 next;   // the next record of the same key, -1 for the last
  Int32 nextOpen; // the next record of the key still without second face and of the same direction
};

// The records of one key (low, high), in creation order. The records that still
// wait for a second face are kept apart by their direction, so that a face
// meets only the records it closes: every face that runs the same way along a
// much shared edge costs the same.
struct EdgeKey {
  Int32 first;
  Int32 last;
  Int32 count;
  Int32 open[2];    // the first open record with direction -1 and +1, -1 for none
};

// The keys of a body by their two vertices (16-bit indices): open addressing in
// a table sized to the body, so that a vertex of many edges costs no more
// than any other.
class EdgeKeyTable {
public:
  void Reset(std::size_t edges)
  {
    std::size_t capacity = 16;
    while (capacity < 2 * edges)
      capacity *= 2;
    shift_ = 32;
    for (std::size_t c = capacity; c > 1; c /= 2)
      --shift_;
    mask_ = capacity - 1;
    pairs_.assign(capacity, kEmpty);
    keys_.resize(capacity);
  }

  // The key number of the edge (low, high); a new edge gets `next`.
  Int32 FindOrAdd(Int32 low, Int32 high, Int32 next, bool& added)
  {
    const std::uint32_t pair = (static_cast<std::uint32_t>(low) << 16) | static_cast<std::uint32_t>(high);
    std::size_t slot = static_cast<std::size_t>((pair * 0x9E3779B1u) >> shift_);
    while (pairs_[slot] != kEmpty) {
      if (pairs_[slot] == pair) {
        added = false;
        return keys_[slot];
      }
      slot = (slot + 1) & mask_;
    }
    pairs_[slot] = pair;
    keys_[slot] = next;
    added = true;
    return next;
  }

private:
  // No edge has this pair: its lower vertex would be 65535.
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
  std::vector<std::uint32_t> pairs_;
  std::vector<Int32> keys_;
  std::size_t mask_ = 0;
  int shift_ = 32;
};

// Writes the meshes of one scene. The working data of a mesh lives while that
// mesh is written, that of a body while that body is written.
class SceneWriter {
public:
  SceneWriter(CGDLCreator& creator, Int32 smoothingAngle, bool removeDuplicates)
      : creator_(creator), smoothingAngle_(smoothingAngle), removeDuplicates_(removeDuplicates)
  {
  }

  void WriteMesh(const Simple3dsMesh& mesh, std::size_t materialCount);

  Int32 invalidFaces = 0;
  Int32 duplicateFaces = 0;

private:
  void CheckFaces(const Simple3dsMesh& mesh);
  void SortFacesByBody(const Simple3dsMesh& mesh, std::size_t materialCount);
  void WriteBody(const Simple3dsMesh& mesh, long material);
  void WriteVertices(const Simple3dsMesh& mesh);
  void CollectEdges();
  void Repair(const EdgeKey& key);
  void NoteRecordFaces();
  Int32 EdgeValue(std::size_t takenIndex, int edge) const;
  double Angle(Int32 face1, Int32 face2) const;
  bool Smooth(Int32 face1, Int32 face2) const { return Angle(face1, face2) < smoothingAngle_; }
  void Emit() { creator_.AddRow(row_.Text()); }

  CGDLCreator& creator_;
  const Int32 smoothingAngle_;
  const bool removeDuplicates_;
  Row row_;

  // Mesh
  const Simple3dsFace* faces_ = nullptr;
  std::vector<Simple3dsVertex> scaled_;
  std::vector<API_Coord3D> normals_;
  std::vector<unsigned char> flags_;  // 0: written, 1: left out

  std::vector<Int32> bodyFaces_;       // the faces to write, grouped by body
  std::vector<std::size_t> bodyStart_; // where each body's faces begin, and the end

  // Body
  std::vector<Int32> taken_;           // faces of the body, in mesh order
  std::vector<Int32> vertexNumber_;    // by 3DS vertex index, 0 for none yet
  std::vector<Int32> numbered_;        // the vertices numbered in this body
  std::vector<EdgeRecord> records_;
  std::vector<EdgeKey> keys_;
  EdgeKeyTable keyTable_;
  std::vector<Int32> faceEdgeKey_;     // per taken face and edge, the index of its key
  std::vector<Int32> faceEdgeFirst_;   // per taken face and edge, the first record of the key holding the face
  std::vector<Int32> faceEdgeLast_;    // ... and the last one (record numbers, 0 for none)
  std::vector<Int32> takenIndex_;      // by mesh face, its place in taken_ (valid for the body's faces only)
  std::vector<Int32> sharedKeys_;      // keys with two or more records
};

double SceneWriter::Angle(Int32 face1, Int32 face2) const
{
  const API_Coord3D& n1 = normals_[static_cast<std::size_t>(face1)];
  const API_Coord3D& n2 = normals_[static_cast<std::size_t>(face2)];
  double d = n1.x * n2.x + n1.y * n2.y + n1.z * n2.z;
  d = d < -1.0 ? -1.0 : (d > 1.0 ? 1.0 : d);
  return std::acos(d) * 180.0 / kPi;
}

API_Coord3D ToCoord(const Simple3dsVertex& v)
{
  return API_Coord3D{v.x, v.y, v.z};
}

bool IsFinite(const Simple3dsVertex& v)
{
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Close(const Simple3dsVertex& p, const Simple3dsVertex& q)
{
  return std::fabs(double(p.x) - double(q.x)) < kTolerance && std::fabs(double(p.y) - double(q.y)) < kTolerance &&
         std::fabs(double(p.z) - double(q.z)) < kTolerance;
}

// A face is left out when a corner lies outside the vertex list or is not
// finite, when two corners coincide, or when it has no area.
bool IsValidFace(const Simple3dsFace& face, const std::vector<Simple3dsVertex>& scaled)
{
  const std::size_t n = scaled.size();
  if (face.a >= n || face.b >= n || face.c >= n)
    return false;
  const Simple3dsVertex& a = scaled[face.a];
  const Simple3dsVertex& b = scaled[face.b];
  const Simple3dsVertex& c = scaled[face.c];
  if (!IsFinite(a) || !IsFinite(b) || !IsFinite(c))
    return false;
  if (a == b || a == c || b == c)
    return false;
  if (Close(a, b) || Close(a, c) || Close(b, c))
    return false;
  API_Coord3D ac, bc, cross;
  SubstractVect(ac, ToCoord(a), ToCoord(c));
  SubstractVect(bc, ToCoord(b), ToCoord(c));
  CrossVect(cross, ac, bc);
  return !(std::fabs(cross.x) < kTolerance && std::fabs(cross.y) < kTolerance && std::fabs(cross.z) < kTolerance);
}

void SceneWriter::CheckFaces(const Simple3dsMesh& mesh)
{
  const std::size_t faceCount = mesh.faces.size();
  flags_.assign(faceCount, removeDuplicates_ ? 1 : 0);
  normals_.assign(faceCount, API_Coord3D{0.0, 0.0, 0.0});
  std::map<Triplet, Int32, Triplet_compare> firstFaces;
  for (std::size_t f = 0; f < faceCount; ++f) {
    const Simple3dsFace& face = mesh.faces[f];
    if (!IsValidFace(face, scaled_)) {
      flags_[f] = 1;
      ++invalidFaces;
      continue;
    }
    CalcNormal(normals_[f], ToCoord(scaled_[face.a]), ToCoord(scaled_[face.b]), ToCoord(scaled_[face.c]));
    if (removeDuplicates_)
      firstFaces.emplace(Triplet{face.a, face.b, face.c}, static_cast<Int32>(f));
  }
  if (removeDuplicates_) {
    for (const auto& entry : firstFaces)
      flags_[static_cast<std::size_t>(entry.second)] = 0;
    duplicateFaces += static_cast<Int32>(faceCount - firstFaces.size());
  }
}

void SceneWriter::WriteMesh(const Simple3dsMesh& mesh, std::size_t materialCount)
{
  faces_ = mesh.faces.data();
  scaled_.resize(mesh.vertices.size());
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Simple3dsVertex& v = mesh.vertices[i];
    scaled_[i] = Simple3dsVertex{v.x * 1000.0f, v.y * 1000.0f, v.z * 1000.0f};
  }
  vertexNumber_.assign(mesh.vertices.size(), 0);
  takenIndex_.assign(mesh.faces.size(), 0);
  CheckFaces(mesh);
  SortFacesByBody(mesh, materialCount);
  WriteBody(mesh, -1);
  for (std::size_t k = 0; k < materialCount; ++k)
    WriteBody(mesh, static_cast<long>(k));
}

// The faces to write grouped by body (no material first, then material 0, 1,
// ...), each group in mesh order: one pass over the faces instead of one per
// body. A face whose material lies beyond the scene's list is in no body.
void SceneWriter::SortFacesByBody(const Simple3dsMesh& mesh, std::size_t materialCount)
{
  auto bodyOf = [&](std::size_t f) -> std::size_t {
    const std::uint16_t material = mesh.faces[f].material;
    if (material == Simple3dsNoMaterial)
      return 0;
    return material < materialCount ? std::size_t(material) + 1 : std::size_t(-1);
  };
  bodyStart_.assign(materialCount + 2, 0);
  for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
    const std::size_t body = bodyOf(f);
    if (flags_[f] == 0 && body != std::size_t(-1))
      ++bodyStart_[body + 1];
  }
  for (std::size_t b = 1; b < bodyStart_.size(); ++b)
    bodyStart_[b] += bodyStart_[b - 1];
  bodyFaces_.resize(bodyStart_.back());
  std::vector<std::size_t> next(bodyStart_.begin(), bodyStart_.end() - 1);
  for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
    const std::size_t body = bodyOf(f);
    if (flags_[f] == 0 && body != std::size_t(-1))
      bodyFaces_[next[body]++] = static_cast<Int32>(f);
  }
}

void SceneWriter::WriteVertices(const Simple3dsMesh& mesh)
{
  const bool textured = !mesh.uvs.empty();
  for (Int32 f : taken_) {
    const Simple3dsFace& face = faces_[f];
    for (std::uint16_t corner : {face.a, face.b, face.c}) {
      if (vertexNumber_[corner] != 0)
        continue;
      numbered_.push_back(corner);
      vertexNumber_[corner] = static_cast<Int32>(numbered_.size());
      const Simple3dsVertex& v = scaled_[corner];
      row_.Clear();
      if (!textured) {
        row_ << "VERT " ;
        row_.Num(double(v.x) / 1000.0) << ",";
        row_.Num(double(v.y) / 1000.0) << ",";
        row_.Num(double(v.z) / 1000.0);
      } else {
        // A vertex beyond the UV list is mapped to 0, 0.
        Simple3dsUV uv;
        if (corner < mesh.uvs.size())
          uv = mesh.uvs[corner];
        row_ << "TEVE ";
        row_.Num(v.x / 1000.0f) << ",";
        row_.Num(v.y / 1000.0f) << ",";
        row_.Num(v.z / 1000.0f) << ",";
        row_.Num(FiniteOrZero(uv.u)) << ",";
        row_.Num(FiniteOrZero(uv.v));
      }
      Emit();
    }
  }
}

void SceneWriter::CollectEdges()
{
  for (std::size_t t = 0; t < taken_.size(); ++t) {
    const Int32 f = taken_[t];
    const Simple3dsFace& face = faces_[f];
    const Int32 corners[3] = {face.a, face.b, face.c};
    for (int i = 0; i < 3; ++i) {
      const Int32 from = corners[i];
      const Int32 to = corners[(i + 1) % 3];
      const Int32 low = std::min(from, to);
      const Int32 high = std::max(from, to);
      const Int32 dir = from <= to ? 1 : -1;
      bool added = false;
      const Int32 keyNo = keyTable_.FindOrAdd(low, high, static_cast<Int32>(keys_.size()), added);
      if (added)
        keys_.push_back(EdgeKey{-1, -1, 0, {-1, -1}});
      faceEdgeKey_[t * 3 + static_cast<std::size_t>(i)] = keyNo;

      // Every open record of the opposite direction takes this face as its second.
      Int32& opposite = keys_[static_cast<std::size_t>(keyNo)].open[dir > 0 ? 0 : 1];
      if (opposite != -1) {
        for (Int32 r = opposite; r != -1; r = records_[static_cast<std::size_t>(r)].nextOpen) {
          EdgeRecord& record = records_[static_cast<std::size_t>(r)];
          record.face2 = f;
          record.dir2 = dir;
          record.status = Smooth(record.face1, f) ? 2 : 0;
        }
        opposite = -1;
        continue;
      }

      EdgeKey& key = keys_[static_cast<std::size_t>(keyNo)];
      Int32& same = key.open[dir > 0 ? 1 : 0];
      const Int32 r = static_cast<Int32>(records_.size());
      records_.push_back(EdgeRecord{low, high, f, dir, -1, 0, 0, r + 1, keyNo, -1, same});
      same = r;
      if (key.last == -1)
        key.first = r;
      else
        records_[static_cast<std::size_t>(key.last)].next = r;
      key.last = r;
      if (++key.count == 2)
        sharedKeys_.push_back(keyNo);
    }
  }
}

// Where a normal points around an edge: its turn about the edge (radians,
// -pi to pi) and how far it leans out of the plane across the edge (radians).
// The normals of the faces on an edge lie in that plane but for rounding, so
// two normals are at least as far apart as their turns differ less both leans.
class EdgeFrame {
public:
  EdgeFrame(const Simple3dsVertex& from, const Simple3dsVertex& to)
  {
    const API_Coord3D e = {double(to.x) - from.x, double(to.y) - from.y, double(to.z) - from.z};
    along_ = Unit(e);
    // Across: the axis least along the edge, made square to it.
    const double ax = std::fabs(along_.x), ay = std::fabs(along_.y), az = std::fabs(along_.z);
    const API_Coord3D axis = ax <= ay && ax <= az ? API_Coord3D{1, 0, 0}
                                                  : (ay <= az ? API_Coord3D{0, 1, 0} : API_Coord3D{0, 0, 1});
    API_Coord3D across;
    CrossVect(across, along_, axis);
    u_ = Unit(across);
    CrossVect(w_, along_, u_);
  }

  void Place(const API_Coord3D& n, double& turn, double& lean) const
  {
    const double pu = Dot(n, u_), pw = Dot(n, w_), pe = Dot(n, along_);
    turn = std::atan2(pw, pu);
    lean = std::atan2(std::fabs(pe), std::sqrt(pu * pu + pw * pw));
  }

private:
  static double Dot(const API_Coord3D& a, const API_Coord3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static API_Coord3D Unit(const API_Coord3D& v)
  {
    const double length = std::sqrt(Dot(v, v));
    return API_Coord3D{v.x / length, v.y / length, v.z / length};
  }

  API_Coord3D along_ = {0, 0, 0};
  API_Coord3D u_ = {0, 0, 0};
  API_Coord3D w_ = {0, 0, 0};
};

// The faces of one side of a shared edge, grouped by their normal: faces with
// the same normal lie at the same angle to any other face, so the search for
// the nearest face looks at each normal once, whatever the number of copies.
// The groups are ordered by their turn about the edge, and the search walks
// out from the turn of the face it pairs, both ways, until no group further
// out can come as near as the best one found. Each group knows the places its
// faces hold in the side's list, which change as faces are taken out.
class NormalGroups {
public:
  NormalGroups(const std::vector<Int32>& faces, const std::vector<API_Coord3D>& normals, const EdgeFrame& frame)
      : faces_(faces)
  {
    std::map<std::array<std::uint64_t, 3>, std::size_t> byNormal;
    groupAt_.reserve(faces.size());
    for (std::size_t place = 0; place < faces.size(); ++place) {
      const API_Coord3D& n = normals[static_cast<std::size_t>(faces[place])];
      const auto inserted = byNormal.emplace(std::array<std::uint64_t, 3>{Bits(n.x), Bits(n.y), Bits(n.z)},
                                             groups_.size());
      if (inserted.second) {
        Group group;
        group.face = faces[place];
        double lean = 0.0;
        frame.Place(n, group.turn, lean);
        group.leaning = !(lean <= kMaxLean) || !std::isfinite(group.turn);
        if (group.leaning) {
          group.leaningAt = leaning_.size();
          leaning_.push_back(groups_.size());
        } else {
          group.byTurnAt = byTurn_.emplace(group.turn, groups_.size());
        }
        groups_.push_back(group);
      }
      groups_[inserted.first->second].places.insert(place);
      groupAt_.push_back(inserted.first->second);
    }
  }

  // The place of the first face at the smallest angle to the face of the
  // given turn and lean, as a walk of the whole list that keeps only strictly
  // smaller angles finds it.
  template <class AngleOf>
  std::size_t Nearest(double turn, double lean, AngleOf angleOf) const
  {
    double best = 181.0;
    std::size_t bestPlace = 0;
    bool found = false;
    auto consider = [&](std::size_t g) {
      const Group& group = groups_[g];
      const double angle = angleOf(group.face);
      const std::size_t place = *group.places.begin();
      if (angle < best || (found && angle == best && place < bestPlace)) {
        best = angle;
        bestPlace = place;
        found = true;
      }
    };
    for (std::size_t g : leaning_)
      consider(g);
    if (byTurn_.empty())
      return bestPlace;
    if (!std::isfinite(turn) || !(lean <= kPi)) {
      for (const auto& entry : byTurn_)
        consider(entry.second);
      return bestPlace;
    }

    // Two walkers round the circle of turns, one upwards and one downwards.
    constexpr double kTwoPi = 2.0 * kPi;
    auto up = byTurn_.lower_bound(turn);
    if (up == byTurn_.end())
      up = byTurn_.begin();
    auto down = up == byTurn_.begin() ? std::prev(byTurn_.end()) : std::prev(up);
    auto upDistance = [&]() {
      const double d = up->first - turn;
      return d >= 0.0 ? d : d + kTwoPi;
    };
    auto downDistance = [&]() {
      const double d = turn - down->first;
      return d >= 0.0 ? d : d + kTwoPi;
    };
    for (std::size_t seen = 0; seen < byTurn_.size(); ++seen) {
      const double upTurn = upDistance(), downTurn = downDistance();
      const bool takeUp = upTurn <= downTurn;
      const double apart = std::min(takeUp ? upTurn : downTurn, kPi);
      // No group further out is nearer than this (the margin covers the
      // rounding of the normals' lengths, of the dot product and of acos).
      if (found && (apart - lean - kMaxLean) * 180.0 / kPi - kMarginDegrees > best)
        break;
      if (takeUp) {
        consider(up->second);
        if (++up == byTurn_.end())
          up = byTurn_.begin();
      } else {
        consider(down->second);
        down = down == byTurn_.begin() ? std::prev(byTurn_.end()) : std::prev(down);
      }
    }
    return bestPlace;
  }

  // The list's last face moves into the place of the face taken out.
  void Remove(std::size_t place)
  {
    const std::size_t last = faces_.size() - 1;
    Forget(groupAt_[place], place);
    if (place != last) {
      const std::size_t moved = groupAt_[last];
      groups_[moved].places.erase(last);
      groups_[moved].places.insert(place);
      groupAt_[place] = moved;
      faces_[place] = faces_[last];
    }
    groupAt_.pop_back();
    faces_.pop_back();
  }

  Int32 At(std::size_t place) const { return faces_[place]; }
  bool Empty() const { return faces_.empty(); }
  Int32 Back() const { return faces_.back(); }
  void PopBack() { Remove(faces_.size() - 1); }

private:
  // Normals that lean further out of the plane across the edge (slivers whose
  // normal is mostly rounding) are looked at by every search.
  static constexpr double kMaxLean = 0.02;
  // The computed angle lies within 0.03 degrees of the angle between the two
  // normals as vectors: their lengths are 1 within float rounding.
  static constexpr double kMarginDegrees = 0.2;

  struct Group {
    Int32 face = -1;              // one face of the group: all have its normal
    double turn = 0.0;
    bool leaning = false;
    std::size_t leaningAt = 0;    // its place in leaning_
    std::multimap<double, std::size_t>::iterator byTurnAt;
    std::set<std::size_t> places; // the places of the group's faces in the list
  };

  static std::uint64_t Bits(double value)
  {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
  }

  void Forget(std::size_t g, std::size_t place)
  {
    Group& group = groups_[g];
    group.places.erase(place);
    if (!group.places.empty())
      return;
    if (!group.leaning) {
      byTurn_.erase(group.byTurnAt);
      return;
    }
    const std::size_t at = group.leaningAt;
    leaning_[at] = leaning_.back();
    groups_[leaning_[at]].leaningAt = at;
    leaning_.pop_back();
  }

  std::vector<Int32> faces_;
  std::vector<Group> groups_;
  std::vector<std::size_t> groupAt_;                 // by place, the group of the face there
  std::multimap<double, std::size_t> byTurn_;        // the groups that still hold faces, by turn
  std::vector<std::size_t> leaning_;                 // leaning groups that still hold faces
};

// Pairs the faces of an edge that more than one record holds anew: each face
// of the smaller side meets the face of the other side nearest to it in angle.
void SceneWriter::Repair(const EdgeKey& key)
{
  std::vector<Int32> positive, negative;
  for (Int32 r = key.first; r != -1; r = records_[static_cast<std::size_t>(r)].next) {
    const EdgeRecord& record = records_[static_cast<std::size_t>(r)];
    (record.dir1 > 0 ? positive : negative).push_back(record.face1);
    if (record.face2 != -1)
      (record.dir2 > 0 ? positive : negative).push_back(record.face2);
  }
  const bool positiveSmaller = positive.size() < negative.size();
  std::vector<Int32>& smaller = positiveSmaller ? positive : negative;
  const EdgeRecord& any = records_[static_cast<std::size_t>(key.first)];
  const EdgeFrame frame(scaled_[static_cast<std::size_t>(any.low)], scaled_[static_cast<std::size_t>(any.high)]);
  NormalGroups larger(positiveSmaller ? negative : positive, normals_, frame);

  std::vector<Int32> pairing;
  while (!smaller.empty()) {
    const Int32 f = smaller.back();
    smaller.pop_back();
    pairing.push_back(f);
    double turn = 0.0, lean = 0.0;
    frame.Place(normals_[static_cast<std::size_t>(f)], turn, lean);
    const std::size_t nearest = larger.Nearest(turn, lean, [&](Int32 g) { return Angle(f, g); });
    pairing.push_back(larger.At(nearest));
    larger.Remove(nearest);
  }
  while (!larger.Empty()) {
    pairing.push_back(larger.Back());
    larger.PopBack();
    pairing.push_back(-1);
  }

  std::size_t n = 0;
  for (Int32 r = key.first; r != -1; r = records_[static_cast<std::size_t>(r)].next, ++n) {
    EdgeRecord& record = records_[static_cast<std::size_t>(r)];
    record.face1 = 2 * n < pairing.size() ? pairing[2 * n] : -1;
    record.face2 = 2 * n + 1 < pairing.size() ? pairing[2 * n + 1] : -1;
    record.status = record.face1 != -1 && record.face2 != -1 && Smooth(record.face1, record.face2) ? 2 : 0;
  }
}

// For every face and edge, the first and the last record of the edge that
// hold the face, in one walk over the records in creation order.
void SceneWriter::NoteRecordFaces()
{
  faceEdgeFirst_.assign(taken_.size() * 3, 0);
  faceEdgeLast_.assign(taken_.size() * 3, 0);
  for (const EdgeRecord& record : records_) {
    for (Int32 f : {record.face1, record.face2}) {
      if (f == -1)
        continue;
      const std::size_t base = static_cast<std::size_t>(takenIndex_[static_cast<std::size_t>(f)]) * 3;
      for (std::size_t i = base; i < base + 3; ++i) {
        if (faceEdgeKey_[i] != record.key)
          continue;
        if (faceEdgeFirst_[i] == 0)
          faceEdgeFirst_[i] = record.number;
        faceEdgeLast_[i] = record.number;
      }
    }
  }
}

// The edge value of a polygon's edge: the number of the first record of the
// edge that holds the face when the edge runs from the lower to the higher
// vertex index, else minus the number of the last such record.
Int32 SceneWriter::EdgeValue(std::size_t takenIndex, int edge) const
{
  const Simple3dsFace& face = faces_[taken_[takenIndex]];
  const Int32 corners[3] = {face.a, face.b, face.c};
  const std::size_t at = takenIndex * 3 + static_cast<std::size_t>(edge);
  return corners[edge] < corners[(edge + 1) % 3] ? faceEdgeFirst_[at] : -faceEdgeLast_[at];
}

void SceneWriter::WriteBody(const Simple3dsMesh& mesh, long material)
{
  const std::size_t body = static_cast<std::size_t>(material + 1);
  taken_.assign(bodyFaces_.begin() + static_cast<std::ptrdiff_t>(bodyStart_[body]),
                bodyFaces_.begin() + static_cast<std::ptrdiff_t>(bodyStart_[body + 1]));
  for (std::size_t t = 0; t < taken_.size(); ++t)
    takenIndex_[static_cast<std::size_t>(taken_[t])] = static_cast<Int32>(t);

  row_.Clear();
  if (material < 0)
    row_ << "material M_";
  else
    row_ << "material uMat[" << std::to_string(material + 1) << "]";
  Emit();
  static const char* const kBodyStart[] = {"TEVE 0,0,0,0,0!#1", "TEVE 1,0,0,0,0!#2", "TEVE 0,1,0,0,0!#3",
                                           "TEVE 0,0,1,0,0!#4", "COOR 1024,-1,-2,-3,-4", "base"};
  for (const char* text : kBodyStart)
    creator_.AddRow(text);

  WriteVertices(mesh);

  records_.clear();
  keys_.clear();
  sharedKeys_.clear();
  faceEdgeKey_.assign(taken_.size() * 3, -1);
  keyTable_.Reset(taken_.size() * 3);
  CollectEdges();
  for (Int32 keyNo : sharedKeys_)
    Repair(keys_[static_cast<std::size_t>(keyNo)]);
  NoteRecordFaces();

  for (const EdgeRecord& record : records_) {
    row_.Clear();
    row_ << "EDGE ";
    row_.Int(vertexNumber_[static_cast<std::size_t>(record.low)]) << ",";
    row_.Int(vertexNumber_[static_cast<std::size_t>(record.high)]) << ",-1,-1,";
    row_.Int(record.status);
    Emit();
  }
  for (Int32 f : taken_) {
    const API_Coord3D& n = normals_[static_cast<std::size_t>(f)];
    row_.Clear();
    row_ << "VECT ";
    row_.Num(n.x) << ",";
    row_.Num(n.y) << ",";
    row_.Num(n.z);
    Emit();
  }
  for (std::size_t t = 0; t < taken_.size(); ++t) {
    row_.Clear();
    row_ << "PGON 3,";
    row_.Int(static_cast<long>(t + 1)) << ",0,";
    row_.Int(EdgeValue(t, 0)) << ",";
    row_.Int(EdgeValue(t, 1)) << ",";
    row_.Int(EdgeValue(t, 2));
    Emit();
  }
  creator_.AddRow("BODY -1");

  for (Int32 v : numbered_)
    vertexNumber_[static_cast<std::size_t>(v)] = 0;
  numbered_.clear();
}

}  // namespace

void SubstractVect(API_Coord3D& result, const API_Coord3D& a, const API_Coord3D& b)
{
  result.x = a.x - b.x;
  result.y = a.y - b.y;
  result.z = a.z - b.z;
}

void CrossVect(API_Coord3D& result, const API_Coord3D& a, const API_Coord3D& b)
{
  const API_Coord3D r = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  result = r;
}

void Normalize(API_Coord3D& v)
{
  double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // Beyond float's range the length is kept as it is: the cast would be undefined.
  if (length <= static_cast<double>(std::numeric_limits<float>::max()))
    length = static_cast<float>(length);
  v.x /= length;
  v.y /= length;
  v.z /= length;
}

void CalcNormal(API_Coord3D& normal, const API_Coord3D& a, const API_Coord3D& b, const API_Coord3D& c)
{
  API_Coord3D ab, ac;
  SubstractVect(ab, b, a);
  SubstractVect(ac, c, a);
  CrossVect(normal, ab, ac);
  Normalize(normal);
}

bool Triplet_compare::operator()(const Triplet& left, const Triplet& right) const
{
  Int32 l[3] = {left.a, left.b, left.c};
  Int32 r[3] = {right.a, right.b, right.c};
  std::sort(l, l + 3);
  std::sort(r, r + 3);
  return std::lexicographical_compare(l, l + 3, r, r + 3);
}

void CGDLCreator::Write3DHeader()
{
  static const char* const kRows[] = {
      kRule,
      "! General Settings",
      kRule,
      "if not(bShow3D) then end",
      "unID = 1",
      "pen pen3D",
      "if not(gs_shadow) then shadow off",
      "",
      "",
      kRule,
      "! Hotspots",
      kRule,
      "hotspot\t0,\t0, 0,\tunID\t: unID = unID + 1",
      "hotspot\tA,\t0, 0,\tunID\t: unID = unID + 1",
      "hotspot\tA,\tB, 0,\tunID\t: unID = unID + 1",
      "hotspot\t0,\tB, 0,\tunID\t: unID = unID + 1",
      "",
      "hotspot\t0,\t0, ZZYZX,\tunID\t: unID = unID + 1",
      "hotspot\tA,\t0, ZZYZX,\tunID\t: unID = unID + 1",
      "hotspot\tA,\tB, ZZYZX,\tunID\t: unID = unID + 1",
      "hotspot\t0,\tB, ZZYZX,\tunID\t: unID = unID + 1",
      "",
      "",
      kRule,
      "! Material Manager",
      kRule,
      "dim uMat[]",
      "if bUseInternalMaterial then",
  };
  API_LibPartSection section = {};
  section.sectType = API_Sect3DScript;
  ACAPI_LibPart_NewSection(&section);
  AddRows(kRows, sizeof kRows / sizeof kRows[0]);
}

int CGDLCreator::Create3D(int pictOffset, int& materialCount)
{
  Write3DHeader();
  const GS::UniString shown = m_3dsLocation.ToDisplayText();
  Simple3dsScene scene;
  {
    std::vector<unsigned char> bytes;
    if (ReadBinaryData(bytes, m_3dsLocation) != 0) {
      ACAPI_WriteReport("Error: 3DS File (%s) not found!", true, shown.ToCStr(CC_UTF8).Get());
      return 2;
    }
    if (!Simple3ds::LoadSceneFromMemory(scene, bytes)) {
      ACAPI_WriteReport("Error while parsing 3DS File (%s)!", true, shown.ToCStr(CC_UTF8).Get());
      return 2;
    }
  }
  return Write3DScene(scene, pictOffset, materialCount);
}

int CGDLCreator::Create3DFromScene(const Simple3dsScene& scene, int pictOffset, int& materialCount)
{
  Write3DHeader();
  return Write3DScene(scene, pictOffset, materialCount);
}

int CGDLCreator::Write3DScene(const Simple3dsScene& scene, int pictOffset, int& materialCount)
{
  const std::vector<Simple3dsMaterial>& materials = scene.materials;
  // Every mesh writes a body per material and one without, eight rows even
  // when it is empty: a small file of many meshes and materials would make a
  // script of gigabytes.
  if (scene.meshes.size() > kMaxBodies / (materials.size() + 1)) {
    ACAPI_WriteReport("Error: 3DS File (%s) has too many meshes and materials!", true,
                      m_3dsLocation.ToDisplayText().ToCStr(CC_UTF8).Get());
    return 2;
  }
  const SceneNames names = MakeSceneNames(materials);

  int picture = pictOffset;
  for (std::size_t i = 0; i < materials.size(); ++i) {
    if (names.textures[i].empty())
      continue;
    const Simple3dsTextureMap& map = materials[i].texture;
    ++picture;
    AddRow(StrFormat("\tDEFINE TEXTURE \"%s\" %d, %f, %f, %d, %f", names.textures[i].c_str(), picture,
                     FiniteOrZero(map.uScale), FiniteOrZero(map.vScale), 0, FiniteOrZero(map.angle))
               .c_str());
  }
  AddRow("");

  for (std::size_t i = 0; i < materials.size(); ++i) {
    const Simple3dsMaterial& m = materials[i];
    const float transparency = FiniteOrZero(m.transparency);
    const float glow = m.selfIllum ? 0.7f : 0.0f;
    AddRow(StrFormat("\tDEFINE MATERIAL \"%s\" 20,", names.materials[i].c_str()).c_str());
    AddRow(StrFormat("\t\t%f, %f, %f,", Lim(m.ambient.r), Lim(m.ambient.g), Lim(m.ambient.b)).c_str());
    AddRow(StrFormat("\t\t%f, %f, %f, %f,", Lim(Mean(m.ambient)), Lim(Mean(m.diffuse)), Lim(Mean(m.specular)),
                     transparency < 0.0f ? 0.0f : transparency)
               .c_str());
    AddRow(StrFormat("\t\t%f, %f,", FiniteOrZero(m.shininess * 100.0f),
                     transparency > 0.0f ? FiniteOrZero(m.xpfall * -4.0f) : 0.0f)
               .c_str());
    AddRow(StrFormat("\t\t%f, %f, %f,", Lim(m.specular.r), Lim(m.specular.g), Lim(m.specular.b)).c_str());
    AddRow(StrFormat("\t\t%f, %f, %f,", glow, glow, glow).c_str());
    AddRow(StrFormat("\t\t%f,", m.selfIllum ? 30.0 : 0.0).c_str());
    AddRow("\t\t0, 1,");
    if (names.textures[i].empty())
      AddRow("\t\t0");
    else
      AddRow(StrFormat("\t\tIND(TEXTURE, \"%s\")", names.textures[i].c_str()).c_str());
    AddRow("");
  }

  for (std::size_t j = materials.size(); j >= 1; --j)
    AddRow(StrFormat("\tuMat[%zu] = ind(MATERIAL, \"%s\")", j, names.materials[j - 1].c_str()).c_str());
  AddRow("else");
  for (std::size_t j = materials.size(); j >= 1; --j)
    AddRow(StrFormat("\tuMat[%zu] = mat_%zu", j, j).c_str());
  static const char* const kDataStart[] = {"endif", "", "", kRule, "! 3D Datas", kRule};
  AddRows(kDataStart, sizeof kDataStart / sizeof kDataStart[0]);
  materialCount = static_cast<int>(materials.size());

  SceneWriter writer(*this, m_smoothingAngle, m_removeDuplicateFaces);
  for (const Simple3dsMesh& mesh : scene.meshes)
    writer.WriteMesh(mesh, materials.size());

  if (m_removeDuplicateFaces)
    AddRow(StrFormat("!! there were %d duplicated faces", writer.duplicateFaces - writer.invalidFaces).c_str());
  AddRow(StrFormat("!! there were %d invalid faces", writer.invalidFaces).c_str());
  ACAPI_LibPart_EndSection();
  return 0;
}
