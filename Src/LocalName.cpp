/*
 * Tests a folder entry name, first against special whole names, then character by character.
 */
#include "LocalName.h"

bool IsOneLocalName(const GS::UniString& name)
{
  if (name.IsEmpty() || name == GS::UniString(".", CC_UTF8) || name == GS::UniString("..", CC_UTF8))
    return false;
  for (USize i = 0; i < name.GetLength(); ++i)
    if (name[i] == u'/' || name[i] == 0)
      return false;
  return true;
}
