// The style items that the default settings dialog and the import colours
// dialog share: per category a check box, four number fields with a host
// picker each, a surface and a layer picker; and the base map's row. Category
// k adds k to the first item of a column.
#pragma once
#include "ACAPinc.h"
#include "terrain_import_ini.h"

constexpr short kStyleIncludeBox = 25;
constexpr short kStylePenField = 32;
constexpr short kStyleFillField = 39;
constexpr short kStyleFillPenField = 46;
constexpr short kStyleBackgroundField = 53;
constexpr short kStylePenPicker = 60;
constexpr short kStyleFillPicker = 67;
constexpr short kStyleFillPenPicker = 74;
constexpr short kStyleBackgroundPicker = 81;
constexpr short kStyleSurfacePicker = 88;
constexpr short kStyleLayerPicker = 95;
constexpr short kStyleBaseMapBox = 107;
constexpr short kStyleBaseMapPenField = 108;
constexpr short kStyleBaseMapPenPicker = 109;
constexpr short kStyleBaseMapLayerPicker = 110;
// A number field and its picker lie this many items apart.
constexpr short kStylePickerDistance = kStylePenPicker - kStylePenField;
static_assert(kStyleFillPicker - kStyleFillField == kStylePickerDistance &&
                  kStyleFillPenPicker - kStyleFillPenField == kStylePickerDistance &&
                  kStyleBackgroundPicker - kStyleBackgroundField == kStylePickerDistance,
              "every number field has its picker at the same distance");

inline short StyleItem(short first, int category)
{
  return static_cast<short>(first + category);
}

// Shows the include flags and every style value: check boxes, then per
// category the pen field and its picker, the base map's pen, then the fills,
// fill pens and background pens, the surfaces, the layers and the base map's
// layer. Each picker is attached ('SUCC') before its value is set.
void ShowStyleItems(short dialId, const terrain_import_ini& store);
// Reads the style values back: pens, fills, fill pens and background pens from
// the number fields, surfaces and layers from the pickers, as 16-bit values.
void ReadStyleItems(short dialId, terrain_import_ini& store);
// A number field that changed moves its picker, and a picker its field.
void MirrorStyleItemChange(short dialId, short item);
// The number fields of the style columns and the base map's pen.
bool IsStyleNumberField(short item);
