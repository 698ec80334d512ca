#include "mainmenu_importmap.h"

void mainmenu_importmap::do_it()
{
}
