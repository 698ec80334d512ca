#include "mainmenu_settingsdefault.h"

void mainmenu_settingsdefault::do_it()
{
}
