// What a benchmark reads of a run: the moments of the host's events (output
// lines, undoable commands, library parts, the library list, the project's
// load and save) with the process's peak memory at each, and the time spent
// inside each of the host's functions that the add-on called (the host's own
// work, apart from the add-on's). Kept in memory and written at the end, so
// that keeping it costs the run next to nothing.
#pragma once
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace hostsim {

class Timeline {
public:
  Timeline();
  // An event now, with the peak resident memory so far.
  void Mark(const std::string& event);
  // Starts the peak memory anew (what follows is measured on its own).
  void ResetPeak();
  void AddHostTime(const char* slot, double seconds);
  double Now() const;
  // Lines "SECONDS<TAB>PEAK_KIB<TAB>HOST_SECONDS<TAB>EVENT" (HOST_SECONDS: the
  // host's own time so far), then "slot<TAB>NAME<TAB>CALLS<TAB>SECONDS".
  bool Write(const std::string& path, std::string* error) const;

private:
  struct Event {
    double seconds;
    long peakKiB;
    double hostSeconds;
    std::string text;
  };
  struct Slot {
    long calls = 0;
    double seconds = 0.0;
  };
  std::chrono::steady_clock::time_point start_;
  std::vector<Event> events_;
  std::map<std::string, Slot> slots_;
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
