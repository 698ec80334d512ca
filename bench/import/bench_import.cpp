// bench_import [--runs N] [--unindexed] [--without-terrain] [--baseline ADDON_DIR] [--keep]
// bench_import --timeline FILE
//
// Writes the large delivery with make_large_delivery (indexed terrain tiles;
// with --unindexed every terrain face has three vertices of its own), then
// imports it N times (3 by default) into a fresh project through the hostsim
// program, as a user would: add the archive in the project list, tick every
// category, import, accept the colours. From the host's timeline of each run
// it prints every step's time, the part of it that the host spent in its own
// functions (the library list, element creation, sections of library parts,
// ...), the add-on's part, and the peak memory; then the median of each over
// the runs. The host's own save of the project is reported apart.
//
// --without-terrain leaves the terrain (and so the mesh) out of the import.
// --baseline runs another build of the add-on (an add-on folder, for example
// of the previous commit) on the same delivery in the same host before each
// run of this one, and prints per round the ratio baseline / this build of
// the add-on's time outside the terrain mesh, then its median. --keep leaves the working folder (delivery, projects,
// timelines) in place. --timeline prints the steps of a timeline that hostsim
// wrote before.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Event {
  double seconds = 0.0;
  long peakKiB = 0;
  double hostSeconds = 0.0;
  std::string text;
};

struct Run {
  int exitCode = -1;
  long maxRssKiB = 0;
  double wallSeconds = 0.0;
};

// Runs the program with its standard output into `outFile`.
Run RunProgram(const std::vector<std::string>& args, const std::string& outFile)
{
  Run run;
  std::vector<char*> argv;
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  timespec begin = {}, end = {};
  clock_gettime(CLOCK_MONOTONIC, &begin);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return run;
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage = {};
  wait4(pid, &status, 0, &usage);
  clock_gettime(CLOCK_MONOTONIC, &end);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.maxRssKiB = usage.ru_maxrss;
  run.wallSeconds = static_cast<double>(end.tv_sec - begin.tv_sec) + (end.tv_nsec - begin.tv_nsec) * 1e-9;
  return run;
}

std::vector<Event> ReadTimeline(const std::string& path)
{
  std::vector<Event> events;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, 5, "slot\t") == 0)
      continue;
    std::istringstream fields(line);
    Event e;
    std::string seconds, peak, host;
    if (!std::getline(fields, seconds, '\t') || !std::getline(fields, peak, '\t') || !std::getline(fields, host, '\t'))
      continue;
    e.seconds = std::strtod(seconds.c_str(), nullptr);
    e.peakKiB = std::strtol(peak.c_str(), nullptr, 10);
    e.hostSeconds = std::strtod(host.c_str(), nullptr);
    std::getline(fields, e.text);
    events.push_back(e);
  }
  return events;
}

bool Starts(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// The first event from `from` on that begins with `prefix`; events.size() when none.
std::size_t Find(const std::vector<Event>& events, std::size_t from, const std::string& prefix)
{
  for (std::size_t i = from; i < events.size(); ++i)
    if (Starts(events[i].text, prefix))
      return i;
  return events.size();
}

// The last event before `before` that begins with `prefix`.
std::size_t FindLast(const std::vector<Event>& events, std::size_t before, const std::string& prefix)
{
  std::size_t found = events.size();
  for (std::size_t i = 0; i < before && i < events.size(); ++i)
    if (Starts(events[i].text, prefix))
      found = i;
  return found;
}

struct Step {
  std::string name;
  bool found = false;
  double wall = 0.0;
  double host = 0.0;  // the host's own part
};

Step Between(const std::vector<Event>& events, const std::string& name, std::size_t from, std::size_t to)
{
  Step step;
  step.name = name;
  if (from < events.size() && to < events.size() && from <= to) {
    step.found = true;
    step.wall = events[to].seconds - events[from].seconds;
    step.host = events[to].hostSeconds - events[from].hostSeconds;
  }
  return step;
}

struct Figures {
  std::vector<Step> steps;
  Step command;      // the menu command, first dialog to last element
  long commandPeakKiB = 0;
  long savePeakKiB = 0;
  long processPeakKiB = 0;
};

Figures Analyse(const std::vector<Event>& e, long processPeak)
{
  Figures f;
  const std::size_t n = e.size();
  const std::size_t menuBegin = Find(e, 0, "menu begin 32502");
  const std::size_t fileAnswer = Find(e, menuBegin, "file dialog: ");
  const std::size_t listAgain = Find(e, fileAnswer, "dialog 32501: open");
  const std::size_t colours = Find(e, listAgain, "dialog 32508: open");
  const std::size_t listClosed = FindLast(e, colours, "dialog 32501: closed");
  const std::size_t coloursClosed = Find(e, colours, "dialog 32508: closed");
  const std::size_t geoEnd = Find(e, coloursClosed, "undo end Placing TOLVANE Geocoordinate");
  const std::size_t firstPart = Find(e, geoEnd, "libpart create ");
  const std::size_t objectsBegin = Find(e, firstPart, "undo begin Placing TOLVANE elements");
  const std::size_t lastSave = FindLast(e, objectsBegin, "libpart save ");
  const std::size_t objectsEnd = Find(e, objectsBegin, "undo end Placing TOLVANE elements");
  const std::size_t librariesBegin = Find(e, objectsEnd, "libraries set begin");
  const std::size_t librariesEnd = Find(e, librariesBegin, "libraries set end");
  const std::size_t meshBegin = Find(e, librariesEnd, "undo begin Placing TOLVANE mesh elements");
  const std::size_t meshEnd = Find(e, meshBegin, "undo end Placing TOLVANE mesh elements");
  // Without a terrain there is no mesh: the base map follows the library list.
  const std::size_t baseMapBegin = meshEnd < n ? meshEnd : librariesEnd;
  const std::size_t baseMapEnd = Find(e, baseMapBegin, "undo end Placing TOLVANE elements");
  const std::size_t menuEnd = Find(e, menuBegin, "menu end 32502");
  const std::size_t saveBegin = Find(e, menuEnd, "save begin");
  const std::size_t saveEnd = Find(e, saveBegin, "save end");

  f.steps.push_back(Between(e, "unpack (ditto)", fileAnswer, listAgain));
  f.steps.push_back(Between(e, "common extents", listClosed, colours));
  f.steps.push_back(Between(e, "coordinate macro, geolocation", coloursClosed, geoEnd));
  f.steps.push_back(Between(e, "orthophoto material", geoEnd, firstPart));
  f.steps.push_back(Between(e, "library parts (GDL)", firstPart, lastSave));
  f.steps.push_back(Between(e, "objects placed", lastSave, objectsEnd));
  f.steps.push_back(Between(e, "library list set", librariesBegin, librariesEnd));
  f.steps.push_back(Between(e, "terrain mesh", meshBegin, meshEnd));
  f.steps.push_back(Between(e, "base map", baseMapBegin, baseMapEnd));
  f.steps.push_back(Between(e, "geographic reference", baseMapEnd, menuEnd));
  f.steps.push_back(Between(e, "host: save of project.json", saveBegin, saveEnd));
  f.steps.back().host = f.steps.back().wall;  // the host's own work, all of it
  f.command = Between(e, "whole import command", menuBegin, menuEnd);
  if (menuEnd < n)
    f.commandPeakKiB = e[menuEnd].peakKiB;
  if (saveEnd < n)
    f.savePeakKiB = e[saveEnd].peakKiB;
  // The peak starts anew at the save, so the process's is the larger of the two.
  f.processPeakKiB = std::max({f.commandPeakKiB, f.savePeakKiB, processPeak});
  return f;
}

double Median(std::vector<double> values)
{
  if (values.empty())
    return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t m = values.size() / 2;
  return values.size() % 2 == 1 ? values[m] : (values[m - 1] + values[m]) / 2;
}

void PrintStep(const char* label, double wall, double host, bool found)
{
  if (!found) {
    std::printf("  %-32s %9s\n", label, "-");
    return;
  }
  std::printf("  %-32s %8.3f s   host %7.3f s   add-on %8.3f s\n", label, wall, host, wall - host);
}

// The command's time that is the add-on's own, without the terrain mesh.
double AddOnOutsideMesh(const Figures& f)
{
  double mesh = 0.0;
  for (const Step& s : f.steps)
    if (s.name == "terrain mesh" && s.found)
      mesh = s.wall - s.host;
  return f.command.wall - f.command.host - mesh;
}

void Print(const Figures& f)
{
  for (const Step& s : f.steps)
    PrintStep(s.name.c_str(), s.wall, s.host, s.found);
  PrintStep(f.command.name.c_str(), f.command.wall, f.command.host, f.command.found);
  std::printf("  add-on outside the terrain mesh: %.3f s\n", AddOnOutsideMesh(f));
  std::printf("  peak memory: command %.0f MiB, save %.0f MiB, whole process %.0f MiB\n", f.commandPeakKiB / 1024.0,
              f.savePeakKiB / 1024.0, f.processPeakKiB / 1024.0);
}

std::string ImportScript(const std::string& archive, bool terrain)
{
  // The shipped settings leave the fences (column 5) and the objects (6) out;
  // column 2 is the terrain.
  return "{\"steps\": [\n"
         "  {\"dialog\": 32501, \"actions\": [{\"click\": 15}]},\n"
         "  {\"file\": \"" + archive + "\"},\n"
         "  {\"dialog\": 32501, \"actions\": [" +
         std::string(terrain ? "" : "{\"list\": 14, \"row\": 1, \"column\": 2}, ") +
         "{\"list\": 14, \"row\": 1, \"column\": 5}, "
         "{\"list\": 14, \"row\": 1, \"column\": 6}, {\"click\": 1}]},\n"
         "  {\"dialog\": 32508, \"actions\": [{\"click\": 1}]}\n"
         "]}\n";
}

struct Options {
  std::string root;
  std::string archive;
  bool terrain = true;
  bool keep = false;
};

// One import into a fresh project; false when hostsim failed.
bool ImportOnce(const Options& o, const std::string& addon, const std::string& dir, Figures* figures)
{
  fs::create_directories(dir);
  std::ofstream(dir + "/import.json") << ImportScript(o.archive, o.terrain);
  const Run run = RunProgram({HOSTSIM_PROGRAM, "--addon", addon, "--machine", dir + "/machine", "--project",
                              dir + "/project", "--script", dir + "/import.json", "--timeline", dir + "/timeline.txt",
                              "--menu", "32502"},
                             dir + "/hostsim.out");
  if (run.exitCode != 0) {
    std::fprintf(stderr, "bench_import: hostsim ended with %d (see %s)\n", run.exitCode, dir.c_str());
    return false;
  }
  *figures = Analyse(ReadTimeline(dir + "/timeline.txt"), 0);
  std::printf("%s (hostsim %.1f s):\n", dir.substr(o.root.size() + 1).c_str(), run.wallSeconds);
  Print(*figures);
  std::fflush(stdout);
  if (!o.keep)
    fs::remove_all(dir + "/project");
  return true;
}

Figures MedianOf(const std::vector<Figures>& all)
{
  Figures median = all.front();
  for (std::size_t s = 0; s < median.steps.size(); ++s) {
    std::vector<double> wall, host;
    for (const Figures& f : all) {
      wall.push_back(f.steps[s].wall);
      host.push_back(f.steps[s].host);
    }
    median.steps[s].wall = Median(wall);
    median.steps[s].host = Median(host);
  }
  std::vector<double> wall, host, commandPeak, savePeak, processPeak;
  for (const Figures& f : all) {
    wall.push_back(f.command.wall);
    host.push_back(f.command.host);
    commandPeak.push_back(static_cast<double>(f.commandPeakKiB));
    savePeak.push_back(static_cast<double>(f.savePeakKiB));
    processPeak.push_back(static_cast<double>(f.processPeakKiB));
  }
  median.command.wall = Median(wall);
  median.command.host = Median(host);
  median.commandPeakKiB = static_cast<long>(Median(commandPeak));
  median.savePeakKiB = static_cast<long>(Median(savePeak));
  median.processPeakKiB = static_cast<long>(Median(processPeak));
  return median;
}

}  // namespace

int main(int argc, char** argv)
{
  int runs = 3;
  bool indexed = true;
  Options o;
  std::string baseline;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
      runs = std::max(1, std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--unindexed") == 0)
      indexed = false;
    else if (std::strcmp(argv[i], "--without-terrain") == 0)
      o.terrain = false;
    else if (std::strcmp(argv[i], "--baseline") == 0 && i + 1 < argc)
      baseline = argv[++i];
    else if (std::strcmp(argv[i], "--keep") == 0)
      o.keep = true;
    else if (std::strcmp(argv[i], "--timeline") == 0 && i + 1 == argc - 1) {
      Print(Analyse(ReadTimeline(argv[i + 1]), 0));
      return 0;
    } else {
      std::fprintf(stderr,
                   "usage: bench_import [--runs N] [--unindexed] [--without-terrain] [--baseline ADDON_DIR] [--keep]\n"
                   "       bench_import --timeline FILE\n");
      return 2;
    }
  }
  char pattern[] = "/tmp/bench-import-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) {
    std::perror("bench_import: mkdtemp");
    return 1;
  }
  o.root = pattern;
  o.archive = o.root + "/Storby.zip";

  std::vector<std::string> tool = {LARGE_DELIVERY_TOOL};
  if (!indexed)
    tool.push_back("--unindexed");
  tool.push_back(o.archive);
  const Run made = RunProgram(tool, o.root + "/tool.out");
  if (made.exitCode != 0) {
    std::fprintf(stderr, "bench_import: make_large_delivery failed\n");
    return 1;
  }
  std::printf("large delivery (%s terrain%s) written in %.1f s: %s\n", indexed ? "indexed" : "un-indexed",
              o.terrain ? "" : ", imported without the terrain", made.wallSeconds, o.archive.c_str());
  std::fflush(stdout);

  const std::string ours = std::string(TOLVANE_ADDONS) + "/AC26/Tolvane";
  std::vector<Figures> mine, theirs;
  std::vector<double> addOnRatios;
  for (int r = 1; r <= runs; ++r) {
    Figures f;
    if (!baseline.empty()) {
      if (!ImportOnce(o, baseline, o.root + "/baseline" + std::to_string(r), &f))
        return 1;
      theirs.push_back(f);
    }
    if (!ImportOnce(o, ours, o.root + "/run" + std::to_string(r), &f))
      return 1;
    mine.push_back(f);
    if (!baseline.empty()) {
      addOnRatios.push_back(AddOnOutsideMesh(theirs.back()) / AddOnOutsideMesh(f));
      std::printf("round %d: baseline / this build: add-on outside the mesh %.2fx\n", r, addOnRatios.back());
    }
  }

  if (!baseline.empty()) {
    std::printf("baseline, median of %d runs:\n", runs);
    Print(MedianOf(theirs));
  }
  std::printf("this build, median of %d runs:\n", runs);
  Print(MedianOf(mine));
  if (!baseline.empty())
    std::printf("median ratio baseline / this build: add-on outside the mesh %.2fx\n", Median(addOnRatios));

  if (!o.keep)
    fs::remove_all(o.root);
  else
    std::printf("kept: %s\n", o.root.c_str());
  return 0;
}
