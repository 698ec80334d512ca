// hostsim: the simulated host program.
#include <clocale>
#include "CommandLine.hpp"

int main(int argc, char** argv)
{
  // Like a desktop application: the add-on meets the user's locale.
  std::setlocale(LC_ALL, "");
  return hostsim::RunHostsim(argc, argv);
}
