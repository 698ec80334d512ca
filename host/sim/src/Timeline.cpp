#include "Timeline.hpp"

#include <cstdio>
#include <fstream>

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

Timeline::Timeline() : start_(std::chrono::steady_clock::now()) {}

double Timeline::Now() const
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void Timeline::Mark(const std::string& event) { events_.push_back({Now(), PeakResidentKiB(), hostSeconds_, event}); }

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

bool Timeline::Write(const std::string& path, std::string* error) const
{
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  char number[64];
  for (const Event& e : events_) {
    std::snprintf(number, sizeof number, "%.6f\t%ld\t%.6f\t", e.seconds, e.peakKiB, e.hostSeconds);
    out << number;
    // One event a line: a line end inside an output line is written as a space.
    for (char c : e.text) out << (c == '\n' || c == '\r' ? ' ' : c);
    out << '\n';
  }
  for (const auto& entry : slots_) {
    std::snprintf(number, sizeof number, "\t%ld\t%.6f\n", entry.second.calls, entry.second.seconds);
    out << "slot\t" << entry.first << number;
  }
  out.close();
  if (!out) {
    if (error) *error = "cannot write the timeline " + path;
    return false;
  }
  return true;
}

HostCallTimer::HostCallTimer(Timeline* timeline, const char* slot) : timeline_(timeline), slot_(slot)
{
  if (timeline_ != nullptr) begin_ = timeline_->Now();
}

HostCallTimer::~HostCallTimer()
{
  if (timeline_ != nullptr) timeline_->AddHostTime(slot_, timeline_->Now() - begin_);
}

}  // namespace hostsim
