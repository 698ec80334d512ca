/*
 * Starts a record with zeros throughout; category 0 is itself a valid 3DS category, so the creator
 * must set it.
 */
#include "import_object.h"

import_object::import_object()
    : category(0),
      pen(0),
      fill(0),
      fillpen(0),
      bckgrnd(0),
      surface(0),
      layer(0),
      box_min_y(0.0),
      box_min_x(0.0),
      box_min_z(0.0),
      origo_y(0.0),
      origo_x(0.0),
      angle(0.0),
      size_x(0),
      size_y(0),
      size_z(0)
{
}

import_object::~import_object() = default;
