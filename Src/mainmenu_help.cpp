#include "mainmenu_help.h"

void mainmenu_help::do_it()
{
}
