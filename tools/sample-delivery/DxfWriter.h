// Group codes and values of an ASCII DXF (CR LF line ends), written one
// entity at a time, with handles counted from 0x100.
#pragma once
#include <cstddef>
#include <string>
#include <vector>
#include "NumText.h"
#include "SampleTown.h"

namespace sample {

class DxfOut {
public:
  void Group(int code, const std::string& value) { text_ += StrFormat("%3d\r\n", code) + value + "\r\n"; }
  void Int(int code, int value) { Group(code, std::to_string(value)); }
  void Real(int code, double value) { Group(code, StrFormat("%.3f", value)); }
  void Point(int code, double x, double y, double z = 0.0)
  {
    Real(code, x);
    Real(code + 10, y);
    Real(code + 20, z);
  }
  // The start of an entity: its type, handle and layer.
  void Entity(const std::string& type, const std::string& layer, const char* subclass)
  {
    Group(0, type);
    Group(5, StrFormat("%X", handle_++));
    Group(100, "AcDbEntity");
    Group(8, layer);
    Group(100, subclass);
  }
  std::string Take() { return std::move(text_); }

private:
  std::string text_;
  unsigned handle_ = 0x100;
};

inline void Section(DxfOut& out, const char* name)
{
  out.Group(0, "SECTION");
  out.Group(2, name);
}

inline void Table(DxfOut& out, const char* name, int count)
{
  out.Group(0, "TABLE");
  out.Group(2, name);
  out.Int(70, count);
}

inline void Line(DxfOut& out, const char* layer, double x1, double y1, double x2, double y2)
{
  out.Entity("LINE", layer, "AcDbLine");
  out.Point(10, x1, y1);
  out.Point(11, x2, y2);
}

inline void Circle(DxfOut& out, const char* layer, double x, double y, double radius, const char* type = "CIRCLE")
{
  out.Entity(type, layer, "AcDbCircle");
  out.Point(10, x, y);
  out.Real(40, radius);
}

// Angles in degrees, counter-clockwise from start to end.
inline void Arc(DxfOut& out, const char* layer, double x, double y, double radius, double start, double end)
{
  Circle(out, layer, x, y, radius, "ARC");
  out.Group(100, "AcDbArc");
  out.Real(50, start);
  out.Real(51, end);
}

inline void LwPolyline(DxfOut& out, const char* layer, const std::vector<Plan>& points, bool closed)
{
  out.Entity("LWPOLYLINE", layer, "AcDbPolyline");
  out.Int(90, static_cast<int>(points.size()));
  out.Int(70, closed ? 1 : 0);
  out.Real(43, 0.0);
  for (const Plan& p : points) {
    out.Real(10, p.x);
    out.Real(20, p.y);
  }
}

// An old-style polyline: its vertices follow as records of their own, ended by SEQEND.
inline void Polyline(DxfOut& out, const char* layer, const std::vector<Plan>& points)
{
  out.Entity("POLYLINE", layer, "AcDb2dPolyline");
  out.Int(66, 1);
  out.Point(10, 0.0, 0.0);
  out.Int(70, 0);
  for (const Plan& p : points) {
    out.Entity("VERTEX", layer, "AcDbVertex");
    out.Group(100, "AcDb2dVertex");
    out.Point(10, p.x, p.y);
    out.Int(70, 0);
  }
  out.Entity("SEQEND", layer, "AcDbEntity");
}

struct LayerDef {
  const char* name;
  int color;
};

// The header: version, code page and the drawing's extents, in metres.
inline void Header(DxfOut& out, double xMin, double yMin, double xMax, double yMax)
{
  Section(out, "HEADER");
  out.Group(9, "$ACADVER");
  out.Group(1, "AC1021");
  out.Group(9, "$DWGCODEPAGE");
  out.Group(3, "ANSI_1252");
  out.Group(9, "$INSBASE");
  out.Point(10, 0.0, 0.0);
  out.Group(9, "$EXTMIN");
  out.Point(10, xMin, yMin);
  out.Group(9, "$EXTMAX");
  out.Point(10, xMax, yMax);
  out.Group(9, "$INSUNITS");
  out.Int(70, 6);  // metres
  out.Group(0, "ENDSEC");
}

// The tables: one viewport, the continuous line type, the layers, one text
// style and the application id.
inline void Tables(DxfOut& out, const LayerDef* layers, std::size_t count)
{
  Section(out, "TABLES");
  Table(out, "VPORT", 1);
  out.Group(0, "VPORT");
  out.Group(2, "*ACTIVE");
  out.Int(70, 0);
  out.Group(0, "ENDTAB");

  Table(out, "LTYPE", 1);
  out.Group(0, "LTYPE");
  out.Group(2, "CONTINUOUS");
  out.Int(70, 0);
  out.Group(3, "Solid line");
  out.Int(72, 65);
  out.Int(73, 0);
  out.Real(40, 0.0);
  out.Group(0, "ENDTAB");

  Table(out, "LAYER", static_cast<int>(count));
  for (std::size_t i = 0; i < count; ++i) {
    const LayerDef& layer = layers[i];
    out.Group(0, "LAYER");
    out.Group(2, layer.name);
    out.Int(70, 0);
    out.Int(62, layer.color);
    out.Group(6, "CONTINUOUS");
  }
  out.Group(0, "ENDTAB");

  Table(out, "STYLE", 1);
  out.Group(0, "STYLE");
  out.Group(2, "Standard");
  out.Int(70, 0);
  out.Real(40, 0.0);
  out.Real(41, 1.0);
  out.Real(50, 0.0);
  out.Int(71, 0);
  out.Real(42, 2.5);
  out.Group(3, "arial.ttf");
  out.Group(4, "");
  out.Group(0, "ENDTAB");

  Table(out, "APPID", 1);
  out.Group(0, "APPID");
  out.Group(2, "ACAD");
  out.Int(70, 0);
  out.Group(0, "ENDTAB");
  out.Group(0, "ENDSEC");
}

// A text of height 2.5 on the layer "Tekst".
inline void Text(DxfOut& out, const Label& label)
{
  out.Entity("TEXT", "Tekst", "AcDbText");
  out.Point(10, label.at.x, label.at.y);
  out.Real(40, 2.5);
  out.Group(1, label.text);
  out.Real(50, label.angle);
  out.Group(7, "Standard");
  out.Group(100, "AcDbText");
}

// The blocks section with the manhole symbol "KUM" on the layer "VA": a lid
// and a cross, drawn around the insertion point.
inline void Blocks(DxfOut& out)
{
  Section(out, "BLOCKS");
  out.Group(0, "BLOCK");
  out.Group(8, "VA");
  out.Group(2, "KUM");
  out.Int(70, 0);
  out.Point(10, 0.0, 0.0);
  out.Group(3, "KUM");
  Circle(out, "VA", 0.0, 0.0, 0.6);
  Line(out, "VA", -0.6, 0.0, 0.6, 0.0);
  Line(out, "VA", 0.0, -0.6, 0.0, 0.6);
  out.Group(0, "ENDBLK");
  out.Group(8, "VA");
  out.Group(0, "ENDSEC");
}

// An insert of the manhole block at the point.
inline void Manhole(DxfOut& out, const Plan& p)
{
  out.Entity("INSERT", "VA", "AcDbBlockReference");
  out.Group(2, "KUM");
  out.Point(10, p.x, p.y);
  out.Real(41, 1.0);
  out.Real(42, 1.0);
  out.Real(43, 1.0);
}

}  // namespace sample
