#include "import_map.h"

int import_map_pick_origo(bool, import_object**, unsigned int, ImportOptions)
{
  return 0;
}

int import_map_database_insert(import_object**, unsigned int, ImportOptions)
{
  return 0;
}

void import_map_set_georeference(IO::Location)
{
}

short import_confirmation_dg_handler(short message, short, short item, DGUserData userData, DGMessageData)
{
  if (message != DG_MSG_CLICK)
    return 0;
  if (userData != 0)
    *reinterpret_cast<Int32*>(userData) = item == 1 ? 1 : 2;
  return 1;
}
