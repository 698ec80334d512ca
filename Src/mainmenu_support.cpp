#include "mainmenu_support.h"

void mainmenu_support::do_it()
{
}
