// What a benchmark reads of a run: the moments of the host's events (output
// lines, undoable commands, library parts, the library list, the project's
// load and save) with the process's peak memory at each, and the time spent
// inside each of the host's functions that the add-on called (the host's own
// work, apart from the add-on's). Each event is written when it happens (a
// run that is stopped keeps what came before), the times of the host's
// functions at the end.
#pragma once
#include <chrono>
#include <cstdio>
#include <unordered_map>
#include <string>
#include <vector>

namespace hostsim {

class Timeline {
public:
  explicit Timeline(const std::string& path);
  ~Timeline();
  Timeline(const Timeline&) = delete;
  Timeline& operator=(const Timeline&) = delete;
  // An event now, with the peak resident memory so far.
  void Mark(const std::string& event);
  // Starts the peak memory anew (what follows is measured on its own).
  void ResetPeak();
  // `slot` is a name that lives as long as the program (a literal).
  void AddHostTime(const char* slot, double seconds);
  double Now() const;
  // The events are lines "SECONDS<TAB>PEAK_KIB<TAB>HOST_SECONDS<TAB>EVENT"
  // (HOST_SECONDS: the host's own time so far); Finish adds the lines
  // "slot<TAB>NAME<TAB>CALLS<TAB>SECONDS" and closes the file. False when the
  // file could not be written.
  bool Finish(std::string* error);

private:
  struct Slot {
    long calls = 0;
    double seconds = 0.0;
  };
  std::string path_;
  std::FILE* file_ = nullptr;
  std::chrono::steady_clock::time_point start_;
  // By the name's address: a host function can be called millions of times
  // (a section written row by row), so its timing must cost next to nothing.
  std::unordered_map<const char*, Slot> slots_;
  double hostSeconds_ = 0.0;
};

// Times one call of a host function when the run keeps a timeline.
class HostCallTimer {
public:
  HostCallTimer(Timeline* timeline, const char* slot);
  ~HostCallTimer();
  HostCallTimer(const HostCallTimer&) = delete;
  HostCallTimer& operator=(const HostCallTimer&) = delete;

private:
  Timeline* timeline_;
  const char* slot_;
  double begin_ = 0.0;
};

}  // namespace hostsim
