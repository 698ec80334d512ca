// The delivery's 2D base map ("Alle data.dxf") drawn as host lines,
// polylines, arcs, circles and texts, each on a layer named after its DXF
// layer, all in the undoable command "Placing TOLVANE elements".
#pragma once
#include <string>
#include <vector>
#include "ACAPinc.h"
#include "simpleDxf.h"

// Reads the DXF file and draws it; layer: the layer of entities without a
// layer name. Reports what the reader and the drawing refuse. A file read only
// in part is drawn as far as it was read, with a report; a base map that
// would make more than 5,000,000 elements (its inserts expanded) is not drawn.
void Place2DElements(IO::Location file, int layer);

// The body of the undoable command: every entity of the drawing, at the
// offset (0, 0, 0); always 0.
class Draw2DElementsCommand {
public:
  Draw2DElementsCommand(const SimpleDxf::SimpleDxf& drawing, int layer);
  GSErrCode operator()() const;

private:
  const SimpleDxf::SimpleDxf& drawing_;
  int layer_;
};

// One entity (an insert: the entities of its block, at the offset plus its
// insertion point). The number of entities handled, 0 for a skipped one, -1
// for an entity of a kind that cannot be drawn.
int DrawEntity(SimpleDxf::Entity* entity, int layer, API_Coord3D offset);

// The index of the layer of that name (its first 254 bytes), created when the
// project has none; 0 when it can neither be found nor created.
Int32 FindOrCreateLayer(std::string name);

// The element makers: the offset's x and y are added to every point.
void DrawLine(int layer, API_Coord3D offset, double x1, double y1, double x2, double y2);
void DrawPolyLine(int layer, API_Coord3D offset, int kind, int flags, std::vector<SimpleDxf::Vertex*>& vertices);
void DrawCircle(int layer, API_Coord3D offset, double x, double y, double radius);
void DrawArc(int layer, API_Coord3D offset, double x, double y, double radius, double startAngle, double endAngle);
void DrawText(int layer, API_Coord3D offset, double x, double y, const char* text);
