/*
 * Moves the style settings between the settings record and a dialog's items, and keeps each number
 * field equal to its picker while the user edits. Showing writes field and picker together;
 * reading back takes the number columns from the fields alone, so it relies on changes made in a
 * picker having been mirrored first. All item numbers come from a column's first item plus the
 * category.
 */
#include "StyleDialogItems.h"

#include "DG.h"

namespace {

void AttachPicker(short dialId, short item, API_UserControlTypeID type)
{
  API_UCCallbackType control = {};
  control.type = type;
  control.dialogID = dialId;
  control.itemID = item;
  ACAPI_Interface(APIIo_SetUserControlCallbackID, &control);  // the values work without the picker
}

void SetPicker(short dialId, short item, API_UserControlTypeID type, short value)
{
  // Attached first, because the host's control has to be in place before it can show the value.
  AttachPicker(dialId, item, type);
  DGSetItemValLong(dialId, item, value);
}

// A number field and the picker that shows the same index.
void SetFieldAndPicker(short dialId, short field, API_UserControlTypeID type, short value)
{
  DGSetItemValLong(dialId, field, value);
  SetPicker(dialId, static_cast<short>(field + kStylePickerDistance), type, value);
}

void SetColumn(short dialId, short firstField, API_UserControlTypeID type, const short* values)
{
  for (int k = 0; k < TERRAIN_IMPORT_CATEGORIES; ++k)
    SetFieldAndPicker(dialId, StyleItem(firstField, k), type, values[k]);
}

short GetShort(short dialId, short item)
{
  // The dialog's value is wider than the settings' short; values up to 32767 pass unchanged.
  return static_cast<short>(DGGetItemValLong(dialId, item));
}

}  // namespace

void ShowStyleItems(short dialId, const terrain_import_ini& store)
{
  for (int k = 0; k < TERRAIN_IMPORT_CATEGORIES; ++k)
    DGSetItemValLong(dialId, StyleItem(kStyleIncludeBox, k), store.ini_import[k] ? 1 : 0);
  DGSetItemValLong(dialId, kStyleBaseMapBox, store.include_customs_2d ? 1 : 0);
  SetColumn(dialId, kStylePenField, APIControl_Pen, store.ini_pen);
  DGSetItemValLong(dialId, kStyleBaseMapPenField, store.customs_2d_pen);
  SetPicker(dialId, kStyleBaseMapPenPicker, APIControl_Pen, store.customs_2d_pen);
  SetColumn(dialId, kStyleFillField, APIControl_Fill, store.ini_fill);
  SetColumn(dialId, kStyleFillPenField, APIControl_Pen, store.ini_fillpen);
  SetColumn(dialId, kStyleBackgroundField, APIControl_BgPen, store.ini_bckgrnd);
  for (int k = 0; k < TERRAIN_IMPORT_CATEGORIES; ++k)
    SetPicker(dialId, StyleItem(kStyleSurfacePicker, k), APIControl_Material, store.ini_surface[k]);
  for (int k = 0; k < TERRAIN_IMPORT_CATEGORIES; ++k)
    SetPicker(dialId, StyleItem(kStyleLayerPicker, k), APIControl_Layer, store.ini_layer[k]);
  SetPicker(dialId, kStyleBaseMapLayerPicker, APIControl_Layer, store.customs_2d_layer);
}

void ReadStyleItems(short dialId, terrain_import_ini& store)
{
  // The include boxes and the base map's box are not read here, so those flags in `store` keep the
  // values they had.
  for (int k = 0; k < TERRAIN_IMPORT_CATEGORIES; ++k) {
    store.ini_pen[k] = GetShort(dialId, StyleItem(kStylePenField, k));
    store.ini_fill[k] = GetShort(dialId, StyleItem(kStyleFillField, k));
    store.ini_fillpen[k] = GetShort(dialId, StyleItem(kStyleFillPenField, k));
    store.ini_bckgrnd[k] = GetShort(dialId, StyleItem(kStyleBackgroundField, k));
    store.ini_surface[k] = GetShort(dialId, StyleItem(kStyleSurfacePicker, k));
    store.ini_layer[k] = GetShort(dialId, StyleItem(kStyleLayerPicker, k));
  }
  store.customs_2d_pen = GetShort(dialId, kStyleBaseMapPenField);
  store.customs_2d_layer = GetShort(dialId, kStyleBaseMapLayerPicker);
}

void MirrorStyleItemChange(short dialId, short item)
{
  // The four field columns form one run, items 32 to 59, and their pickers the run 60 to 87, so a
  // single shift of 28 serves them all: fill field 41 sets picker 69, and picker 69 sets field 41.
  // The base map's pen pair, 108 and 109, lies side by side and needs its own branches. Surface
  // and layer pickers have no field and fall through without effect.
  if (item >= kStylePenField && item < kStylePenPicker)
    DGSetItemValLong(dialId, static_cast<short>(item + kStylePickerDistance), DGGetItemValLong(dialId, item));
  else if (item >= kStylePenPicker && item < kStyleSurfacePicker)
    DGSetItemValLong(dialId, static_cast<short>(item - kStylePickerDistance), DGGetItemValLong(dialId, item));
  else if (item == kStyleBaseMapPenField)
    DGSetItemValLong(dialId, kStyleBaseMapPenPicker, DGGetItemValLong(dialId, item));
  else if (item == kStyleBaseMapPenPicker)
    DGSetItemValLong(dialId, kStyleBaseMapPenField, DGGetItemValLong(dialId, item));
}

bool IsStyleNumberField(short item)
{
  return (item >= kStylePenField && item < kStylePenPicker) || item == kStyleBaseMapPenField;
}
