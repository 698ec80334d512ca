// The 53 keys of the settings file "terrainsettings.txt", in the order the
// settings store writes them; shared by the unit and whole-program tests.
#pragma once

namespace settings_keys {

inline const char* const kFileKeys[] = {
    "include_terrain", "include_houses", "include_roads", "include_fences", "include_customobj", "include_water",
    "include_vegetation", "pen_terrain", "pen_houses", "pen_roads", "pen_fences", "pen_customobj", "pen_water",
    "pen_vegetation", "fill_terrain", "fill_houses", "fill_roads", "fill_fences", "fill_customobj", "fill_water",
    "fill_vegetation", "fillpen_terrain", "fillpen_houses", "fillpen_roads", "fillpen_fences", "fillpen_customobj",
    "fillpen_water", "fillpen_vegetation", "bckgrnd_terrain", "bckgrnd_houses", "bckgrnd_roads", "bckgrnd_fences",
    "bckgrnd_customobj", "bckgrnd_water", "bckgrnd_vegetation", "surface_terrain", "surface_houses", "surface_roads",
    "surface_fences", "surface_customobj", "surface_water", "surface_vegetation", "layer_terrain", "layer_houses",
    "layer_roads", "layer_fences", "layer_customobj", "layer_water", "layer_vegetation", "include_customs_2d",
    "customs_2d_pen", "customs_2d_layer", "user_import_folder"};

}  // namespace settings_keys
