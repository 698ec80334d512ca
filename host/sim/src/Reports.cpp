// The report window and the debug output.
#include "Operations.hpp"

namespace hostsim {

GSErrCode WriteReport(Host::Impl& host, const char* text, bool withAlert)
{
  Report report;
  report.text = text != nullptr ? text : "";
  report.alert = withAlert;
  // Has to precede the push_back, which moves report.text away.
  host.Out(std::string(withAlert ? "alert: " : "report: ") + report.text);
  host.project.reports.push_back(std::move(report));
  return NoError;
}

void WriteDebugReport(Host::Impl& host, const char* text)
{
  // A null text becomes an empty entry, so both logs grow by one on every call.
  host.debugOutput.push_back(text != nullptr ? text : "");
  host.project.debugLog.push_back(host.debugOutput.back());
}

void Beep(Host::Impl& host)
{
  // One count belongs to the host, the other to the project.
  ++host.beeps;
  ++host.project.beeps;
}

}  // namespace hostsim
