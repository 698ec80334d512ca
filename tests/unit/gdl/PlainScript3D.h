// A plain writer of the bodies of a 3D script that follows the rules step by
// step: one multimap of edge records, every record of an edge looked at for
// every face, the nearest face found by walking the whole list. The tests
// compare the generator with it row for row; the benchmark times both.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>
#include "GDLCreator.h"
#include "NumText.h"
#include "simple3ds.h"

namespace gdl_plain {

constexpr double kPi = 3.141592653589793;

// One side of an edge goes to each of face1 and face2, and face2 is -1 while the second side is
// open. A dir is 1 where the face runs from low to high, else -1. The status is 2 for smooth and 0
// for sharp, and number is the 1-based position of the EDGE row.
struct PlainRecord {
  int low, high, face1, dir1, face2, dir2, status, number;
};

// Write handles one mesh at a time: WriteMesh scales the vertices, computes normals and flags the
// faces to leave out, then WriteBody runs once per material over that shared state. Rows and
// counters are never reset, so use a new writer for each scene.
class PlainWriter {
public:
  PlainWriter(int smoothingAngle, bool removeDuplicates)
      : smoothingAngle_(smoothingAngle), removeDuplicates_(removeDuplicates)
  {
  }

  // How often the inputs reached the rare paths: one face closing several
  // records, and a search for the nearest face.
  int manyClosed = 0;
  int searches = 0;

  // The rows that follow "! 3D Datas" and its rule.
  std::vector<std::string> Write(const Simple3dsScene& scene)
  {
    for (const Simple3dsMesh& mesh : scene.meshes)
      WriteMesh(mesh, static_cast<int>(scene.materials.size()));
    if (removeDuplicates_)
      rows_.push_back(StrFormat("!! there were %d duplicated faces", duplicates_ - invalid_));
    rows_.push_back(StrFormat("!! there were %d invalid faces", invalid_));
    return rows_;
  }

private:
  double Angle(int f, int g) const
  {
    const API_Coord3D& a = normals_[static_cast<std::size_t>(f)];
    const API_Coord3D& b = normals_[static_cast<std::size_t>(g)];
    // Rounded unit normals of coplanar faces can give a dot product just above 1. Without the
    // clamp acos would return NaN, which compares false with the smoothing angle and makes a flat
    // edge sharp.
    const double d = std::max(-1.0, std::min(1.0, a.x * b.x + a.y * b.y + a.z * b.z));
    return std::acos(d) * 180.0 / kPi;
  }

  static bool Close(const Simple3dsVertex& p, const Simple3dsVertex& q)
  {
    // The tolerance applies per axis to scaled coordinates, so 1e-6 here is 1e-9 in the units of
    // the mesh.
    return std::fabs(double(p.x) - double(q.x)) < 1e-6 && std::fabs(double(p.y) - double(q.y)) < 1e-6 &&
           std::fabs(double(p.z) - double(q.z)) < 1e-6;
  }

  bool Valid(const Simple3dsFace& face) const
  {
    // The index check must come first, because the lines below read scaled_ at these positions.
    const std::size_t n = scaled_.size();
    if (face.a >= n || face.b >= n || face.c >= n)
      return false;
    const Simple3dsVertex &a = scaled_[face.a], &b = scaled_[face.b], &c = scaled_[face.c];
    // Checked after scaling, so a finite 3e38 that overflows to infinity when multiplied by 1000
    // is rejected too.
    for (const Simple3dsVertex* v : {&a, &b, &c})
      if (!std::isfinite(v->x) || !std::isfinite(v->y) || !std::isfinite(v->z))
        return false;
    if (a == b || a == c || b == c || Close(a, b) || Close(a, c) || Close(b, c))
      return false;
    const double ax = double(a.x) - c.x, ay = double(a.y) - c.y, az = double(a.z) - c.z;
    const double bx = double(b.x) - c.x, by = double(b.y) - c.y, bz = double(b.z) - c.z;
    // A face has no area when all three components of the cross product of two of its sides are
    // close to zero.
    return !(std::fabs(ay * bz - az * by) < 1e-6 && std::fabs(az * bx - ax * bz) < 1e-6 &&
             std::fabs(ax * by - ay * bx) < 1e-6);
  }

  void WriteMesh(const Simple3dsMesh& mesh, int materialCount)
  {
    scaled_.clear();
    for (const Simple3dsVertex& v : mesh.vertices)
      scaled_.push_back({v.x * 1000.0f, v.y * 1000.0f, v.z * 1000.0f});
    const std::size_t faceCount = mesh.faces.size();
    normals_.assign(faceCount, API_Coord3D{0, 0, 0});
    // With removal on, every face starts as left out, and only those that end up in the map are
    // let back in below.
    flags_.assign(faceCount, removeDuplicates_ ? 1 : 0);
    std::map<Triplet, int, Triplet_compare> first;
    for (std::size_t f = 0; f < faceCount; ++f) {
      const Simple3dsFace& face = mesh.faces[f];
      if (!Valid(face)) {
        flags_[f] = 1;
        ++invalid_;
        continue;
      }
      auto coord = [&](std::uint16_t i) { return API_Coord3D{scaled_[i].x, scaled_[i].y, scaled_[i].z}; };
      CalcNormal(normals_[f], coord(face.a), coord(face.b), coord(face.c));
      if (removeDuplicates_)
        first.emplace(Triplet{face.a, face.b, face.c}, static_cast<int>(f));
    }
    if (removeDuplicates_) {
      // emplace keeps the earlier entry, so the first face of each vertex set survives. Invalid
      // faces never enter the map and stay flagged.
      for (const auto& entry : first)
        flags_[static_cast<std::size_t>(entry.second)] = 0;
      // This difference also counts the invalid faces, hence the subtraction in Write. Four faces,
      // one invalid and three on the same vertices, add 4 - 1 = 3, reported as 2 duplicates.
      duplicates_ += static_cast<int>(faceCount - first.size());
    }
    // Pass -1 takes the faces without a material. A face whose material lies beyond the list
    // matches no pass and is dropped without being counted.
    for (int k = -1; k < materialCount; ++k)
      WriteBody(mesh, k);
  }

  void WriteBody(const Simple3dsMesh& mesh, int k)
  {
    std::vector<int> taken;
    for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
      const std::uint16_t material = mesh.faces[f].material;
      if (flags_[f] == 0 && (k < 0 ? material == Simple3dsNoMaterial : material == k))
        taken.push_back(static_cast<int>(f));
    }
    rows_.push_back(k < 0 ? std::string("material M_") : StrFormat("material uMat[%d]", k + 1));
    for (const char* row : {"TEVE 0,0,0,0,0!#1", "TEVE 1,0,0,0,0!#2", "TEVE 0,1,0,0,0!#3", "TEVE 0,0,1,0,0!#4",
                            "COOR 1024,-1,-2,-3,-4", "base"})
      rows_.push_back(row);

    std::map<int, int> number;
    for (int f : taken) {
      const Simple3dsFace& face = mesh.faces[static_cast<std::size_t>(f)];
      for (int corner : {face.a, face.b, face.c}) {
        if (number.count(corner) != 0)
          continue;
        // The right side has to be evaluated before operator[] inserts the corner: size() is then
        // still the old count and the first corner gets 1.
        number[corner] = static_cast<int>(number.size()) + 1;
        const Simple3dsVertex& v = scaled_[static_cast<std::size_t>(corner)];
        if (mesh.uvs.empty()) {
          rows_.push_back(StrFormat("VERT %f,%f,%f", double(v.x) / 1000.0, double(v.y) / 1000.0, double(v.z) / 1000.0));
        } else {
          Simple3dsUV uv;
          if (static_cast<std::size_t>(corner) < mesh.uvs.size())
            uv = mesh.uvs[static_cast<std::size_t>(corner)];
          // This branch divides in float, the VERT branch in double. Merging them could change the
          // last printed digits.
          rows_.push_back(StrFormat("TEVE %f,%f,%f,%f,%f", v.x / 1000.0f, v.y / 1000.0f, v.z / 1000.0f, uv.u, uv.v));
        }
      }
    }

    std::vector<PlainRecord> records;
    std::multimap<std::pair<int, int>, std::size_t> byKey;
    auto corners = [&](int f) {
      const Simple3dsFace& face = mesh.faces[static_cast<std::size_t>(f)];
      return std::array<int, 3>{face.a, face.b, face.c};
    };
    for (int f : taken) {
      const std::array<int, 3> c = corners(f);
      for (int i = 0; i < 3; ++i) {
        const int from = c[static_cast<std::size_t>(i)], to = c[static_cast<std::size_t>((i + 1) % 3)];
        const std::pair<int, int> key(std::min(from, to), std::max(from, to));
        const int d = from <= to ? 1 : -1;
        int given = 0;
        const auto range = byKey.equal_range(key);
        // There is no break: a face closes every open record that runs the other way. After
        // (0,1,2) and (0,1,3) open records 1 and 4, face (1,0,4) closes both.
        for (auto it = range.first; it != range.second; ++it) {
          PlainRecord& r = records[it->second];
          if (r.face2 == -1 && r.dir1 == -d) {
            r.face2 = f;
            r.dir2 = d;
            r.status = Angle(r.face1, f) < smoothingAngle_ ? 2 : 0;
            ++given;
          }
        }
        manyClosed += given > 1;
        if (given == 0) {
          // The index is stored before the push, so size() is the place the record is about to
          // take. Equal keys stay in insertion order, which the PGON rows rely on.
          byKey.emplace(key, records.size());
          records.push_back({key.first, key.second, f, d, -1, 0, 0, static_cast<int>(records.size()) + 1});
        }
      }
    }

    for (auto it = byKey.begin(); it != byKey.end(); it = byKey.upper_bound(it->first)) {
      const auto range = byKey.equal_range(it->first);
      std::vector<std::size_t> of;
      for (auto r = range.first; r != range.second; ++r)
        of.push_back(r->second);
      // An edge with a single record keeps the pairing it got above.
      if (of.size() < 2)
        continue;
      std::vector<int> positive, negative;
      for (std::size_t r : of) {
        (records[r].dir1 > 0 ? positive : negative).push_back(records[r].face1);
        if (records[r].face2 != -1)
          (records[r].dir2 > 0 ? positive : negative).push_back(records[r].face2);
      }
      // Open records of one edge all run the same way, since an opposite face would have closed
      // them. The larger side therefore has exactly as many entries as there are records, and
      // cannot run out while the smaller one is being emptied.
      std::vector<int>& smaller = positive.size() < negative.size() ? positive : negative;
      std::vector<int>& larger = positive.size() < negative.size() ? negative : positive;
      std::vector<int> pairing;
      while (!smaller.empty()) {
        const int f = smaller.back();
        smaller.pop_back();
        pairing.push_back(f);
        ++searches;
        // Above the largest possible angle of 180, so even an opposite face can be chosen. The
        // strict comparison keeps the first of equal candidates.
        double best = 181.0;
        std::size_t at = 0;
        for (std::size_t j = 0; j < larger.size(); ++j)
          if (Angle(f, larger[j]) < best) {
            best = Angle(f, larger[j]);
            at = j;
          }
        pairing.push_back(larger[at]);
        // Filling the gap with the last entry changes the order that later searches, and so later
        // ties, see.
        larger[at] = larger.back();
        larger.pop_back();
      }
      // Leftovers are taken from the back: two faces 0 and 1 of the same winding end up in each
      // other's records.
      while (!larger.empty()) {
        pairing.push_back(larger.back());
        larger.pop_back();
        pairing.push_back(-1);
      }
      // Records keep their numbers and only swap faces. With face 0 in one list and faces 1 and 2,
      // at 30 and 10 degrees from it, in the other, the first record becomes (0, 2) and the second
      // (1, -1). The dir fields go stale here, but nothing below reads them.
      for (std::size_t n = 0; n < of.size(); ++n) {
        PlainRecord& r = records[of[n]];
        r.face1 = pairing[2 * n];
        r.face2 = pairing[2 * n + 1];
        r.status = r.face2 != -1 && Angle(r.face1, r.face2) < smoothingAngle_ ? 2 : 0;
      }
    }

    // Creation order must be kept, because the PGON rows refer to edges by record number.
    for (const PlainRecord& r : records)
      rows_.push_back(StrFormat("EDGE %d,%d,-1,-1,%d", number[r.low], number[r.high], r.status));
    for (int f : taken) {
      const API_Coord3D& n = normals_[static_cast<std::size_t>(f)];
      rows_.push_back(StrFormat("VECT %f,%f,%f", n.x, n.y, n.z));
    }
    int p = 0;
    // Same order as the VECT rows, so the running number p also names the normal of the face.
    for (int f : taken) {
      const std::array<int, 3> c = corners(f);
      int value[3];
      for (int i = 0; i < 3; ++i) {
        const int from = c[static_cast<std::size_t>(i)], to = c[static_cast<std::size_t>((i + 1) % 3)];
        int firstNo = 0, lastNo = 0;
        const auto range = byKey.equal_range({std::min(from, to), std::max(from, to)});
        for (auto it = range.first; it != range.second; ++it) {
          const PlainRecord& r = records[it->second];
          if (r.face1 != f && r.face2 != f)
            continue;
          if (firstNo == 0)
            firstNo = r.number;
          lastNo = r.number;
        }
        // A face held by several records uses the first on an ascending edge and the last,
        // negated, on a descending one: held by 1 and 4, edge 1 to 0 gives -4.
        value[i] = from < to ? firstNo : -lastNo;
      }
      rows_.push_back(StrFormat("PGON 3,%d,0,%d,%d,%d", ++p, value[0], value[1], value[2]));
    }
    rows_.push_back("BODY -1");
  }

  const int smoothingAngle_;
  const bool removeDuplicates_;
  std::vector<std::string> rows_;
  std::vector<Simple3dsVertex> scaled_;
  std::vector<API_Coord3D> normals_;
  // Nonzero leaves the face out of every body.
  std::vector<unsigned char> flags_;
  int invalid_ = 0;
  int duplicates_ = 0;
};

}  // namespace gdl_plain
