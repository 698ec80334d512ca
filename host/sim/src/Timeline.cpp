/*
 * Writes a tab-separated log of a run. Mark writes and flushes event lines as they happen, while
 * AddHostTime only adds up in memory, fed by HostCallTimer objects whose lifetime spans one host
 * call. Finish writes the sums and closes the file, so marks after it do nothing.
 */
#include "Timeline.hpp"

#include <cstdio>
#include <map>

namespace hostsim {

namespace {

// VmHWM of /proc/self/status; 0 where the system does not tell it.
long PeakResidentKiB()
{
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return 0;
  char line[256];
  long kib = 0;
  while (std::fgets(line, sizeof line, status) != nullptr)
    if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
  std::fclose(status);
  return kib;
}

}  // namespace

Timeline::Timeline(const std::string& path)
    : path_(path), file_(std::fopen(path.c_str(), "w")), start_(std::chrono::steady_clock::now())
{
}

Timeline::~Timeline()
{
  // Finish sets file_ to null, so the file is not closed a second time here.
  if (file_ != nullptr) std::fclose(file_);
}

double Timeline::Now() const
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void Timeline::Mark(const std::string& event)
{
  if (file_ == nullptr) return;
  std::fprintf(file_, "%.6f\t%ld\t%.6f\t", Now(), PeakResidentKiB(), hostSeconds_);
  // One event a line: a line end inside an output line is written as a space.
  for (char c : event) std::fputc(c == '\n' || c == '\r' ? ' ' : c, file_);
  std::fputc('\n', file_);
  std::fflush(file_);
}

void Timeline::ResetPeak()
{
  // Linux: "5" sets the peak back to the present resident size.
  if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", refs);
    std::fclose(refs);
  }
}

void Timeline::AddHostTime(const char* slot, double seconds)
{
  Slot& s = slots_[slot];
  ++s.calls;
  s.seconds += seconds;
  hostSeconds_ += seconds;
}

bool Timeline::Finish(std::string* error)
{
  bool ok = file_ != nullptr;
  if (ok) {
    // Equal names can sit at different addresses, as literals of separate source files may. Keying
    // by text merges them into one line and sorts the lines by name.
    std::map<std::string, Slot> byName;
    for (const auto& entry : slots_) {
      Slot& s = byName[entry.first];
      s.calls += entry.second.calls;
      s.seconds += entry.second.seconds;
    }
    for (const auto& entry : byName)
      std::fprintf(file_, "slot\t%s\t%ld\t%.6f\n", entry.first.c_str(), entry.second.calls, entry.second.seconds);
    // Read before fclose, after which the stream may no longer be used; fclose can itself fail
    // while writing buffered data.
    ok = std::ferror(file_) == 0;
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
  }
  if (!ok && error) *error = "cannot write the timeline " + path_;
  return ok;
}

HostCallTimer::HostCallTimer(Timeline* timeline, const char* slot) : timeline_(timeline), slot_(slot)
{
  // Without a timeline, neither end of the timer reads the clock.
  if (timeline_ != nullptr) begin_ = timeline_->Now();
}

HostCallTimer::~HostCallTimer()
{
  // Runs on every way out of the timed scope, early returns and exceptions included.
  if (timeline_ != nullptr) timeline_->AddHostTime(slot_, timeline_->Now() - begin_);
}

}  // namespace hostsim
