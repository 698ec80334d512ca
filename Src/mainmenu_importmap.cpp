#include "mainmenu_importmap.h"

ImportOptions::ImportOptions() = default;
ImportOptions::ImportOptions(const ImportOptions& other) = default;
ImportOptions& ImportOptions::operator=(const ImportOptions& other) = default;
ImportOptions::~ImportOptions() = default;

void mainmenu_importmap::do_it()
{
}
