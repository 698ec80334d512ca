#include "mainmenu_websitelogin.h"

void mainmenu_websitelogin::do_it()
{
}
