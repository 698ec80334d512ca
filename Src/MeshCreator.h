// The terrain mesh: the builder that turns the site outline and the terrain,
// roads and water scenes into the host's mesh elements, the plan geometry it
// relies on, and the outline of a scene seen from above.
#pragma once
#include <cstddef>
#include <utility>
#include <vector>
#include "ACAPinc.h"
#include "GSRoot/Array.hpp"
#include "InputOutput/Location.hpp"
#include "simple3ds.h"

// --- Plan geometry ---------------------------------------------------------
//
// A polygon is a list of points of which only x and y are read; segment i runs
// from entry i to entry i + 1. No segment closes the list, so a closed contour
// repeats its first point at its end.

// True when the point lies on the polygon: within 0.01 of one of its points in x
// and y (index -1), or on segment `index`. The index is left alone otherwise.
bool IsOnEdge(API_Coord3D point, const std::vector<API_Coord3D>& polygon, int& index);
bool IsOnEdge(API_Coord3D point, const std::vector<API_Coord3D>& polygon);

// True when the point lies inside the polygon, by counting the crossings of a
// ray cast from the point towards a pseudo-random target. The generator is the
// function's own and starts from the same seed at every call, so that one input
// always gets one answer.
bool InnerPoint(API_Coord point, const std::vector<API_Coord3D>& polygon);

// Rotation about (0, 0) by the angle in radians, counter-clockwise; z is kept.
API_Coord3D _rot(API_Coord3D point, double angle);
API_Coord3D _move(API_Coord3D point, API_Coord3D offset);

bool EqD(double a, double b, double tolerance);
// The segments a-b and c-d are parallel (plan cross product below 0.00001).
bool IsParallel(API_Coord a, API_Coord b, API_Coord c, API_Coord d);
// The crossing point of the lines through a, b and through c, d. For lines that
// IsParallel calls parallel there is none, and the answer is a itself.
API_Coord CP_2Lines(API_Coord a, API_Coord b, API_Coord c, API_Coord d);
// True when the point lies to the left of the directed line from a to b, by more
// than 0.00001 of the plan cross product; a point on the line is not on the left.
bool IsOnTheLeftSide(const API_Coord& point, const API_Coord& a, const API_Coord& b);

// Tolerant equality of points: x, y and z each differ by less than 1.0.
bool operator==(const API_Coord3D& a, const API_Coord3D& b);

// Divides the vector by its length rounded to float precision; a vector whose
// length rounds to 0 is left as it is.
void Normalize2(API_Coord3D& vector);
void CrossVect2(API_Coord3D& out, const API_Coord3D& a, const API_Coord3D& b);
void SubstractVect2(API_Coord3D& out, const API_Coord3D& a, const API_Coord3D& b);
// The unit normal (c - b) x (a - b); up for a triangle that runs counter-clockwise
// seen from above. The zero vector for a triangle of zero area (no direction).
void CalcNormal2(API_Coord3D& out, const API_Coord3D& a, const API_Coord3D& b, const API_Coord3D& c);

// --- Outline of a scene ----------------------------------------------------

// Hash of a point by its coordinates truncated to hundredths.
struct hash_fn {
  std::size_t operator()(const API_Coord3D& point) const;
};

using MeshEdge = std::pair<API_Coord3D, API_Coord3D>;

// The edges that belong to exactly one upward-facing triangle of the scene, each
// as its two ends; in no fixed order.
std::vector<MeshEdge> CollectBoundingEdges(Simple3dsScene scene);

// --- The terrain mesh creator ---------------------------------------------

// What the caller hands to the creator. The locations stay the caller's; an
// optional scene has an empty location when the delivery has none.
struct MeshCreatorOptions {
  IO::Location* terrainFile = nullptr;  // required
  IO::Location* waterFile = nullptr;
  IO::Location* roadsFile = nullptr;
  API_Coord3D origin = {0.0, 0.0, 0.0};  // x and y are added after the rotation
  double angle = 0.0;                    // radians, counter-clockwise about (0, 0)
  Int16 fillPen = 0;
  Int16 fillBackgroundPen = 0;
  Int16 fill = 0;
  Int16 fixedAttribute = 0;              // goes into four pen settings of the mesh
  GS::Array<API_Coord> outline;          // the site outline, a closed ring
  Int32 materialIndex = 0;               // the mesh's surface
  Int16 layer = 0;
};

class CMeshCreator {
public:
  static CMeshCreator* GetInstance();

  // Reads the scenes, builds the contour with its heights, the level points and
  // the level lines, and makes the mesh. 0, or the host's error code.
  int CreateMesh(MeshCreatorOptions options);

  // Makes the mesh element from a closed contour, level points and level lines
  // whose heights are relative to baseHeight; when the host refuses the contour
  // as irregular, one element per regular piece. 0, the host's error code, or
  // -108 when memory runs out.
  int CreateMesh(std::vector<API_Coord3D> contour, std::vector<API_Coord3D> levelPoints,
                 std::vector<MeshEdge> levelLines, MeshCreatorOptions options, double baseHeight);

private:
  CMeshCreator() = default;
};
