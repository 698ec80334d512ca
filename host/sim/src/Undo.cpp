// Undoable commands: each one step of the project's undo list.
#include <exception>
#include <iostream>
#include "Operations.hpp"

namespace hostsim {

// Adds to the step that CallUndoableCommand holds open; outside a command nothing is recorded.
void RecordCreation(Host::Impl& host, const std::string& what)
{
  if (host.openUndoStep != kNoUndoStep)
    host.project.undoSteps[static_cast<std::size_t>(host.openUndoStep)].created.push_back(what);
}

GSErrCode CallUndoableCommand(Host::Impl& host, const GS::UniString& name, const std::function<GSErrCode()>& command)
{
  if (!command) return APIERR_BADPARS;
  // Refused before a step is added, so a nested call leaves the undo list unchanged.
  if (host.openUndoStep != kNoUndoStep) return APIERR_NESTING;
  UndoStep step;
  step.name = name.ToUtf8();
  host.project.undoSteps.push_back(step);
  const Int32 index = static_cast<Int32>(host.project.undoSteps.size() - 1);
  // Must be set before the command runs, or RecordCreation would find no open step.
  host.openUndoStep = index;
  host.Mark("undo begin " + step.name);
  GSErrCode result = NoError;
  // No exception passes this point, so the step is always closed below. A failed command keeps its
  // step in the list, with its error as the result.
  try {
    result = command();
  } catch (const std::exception& e) {
    ++host.exceptions;
    std::cerr << "hostsim: an exception left the undoable command \"" << step.name << "\": " << e.what() << "\n";
    result = APIERR_GENERAL;
  } catch (...) {
    ++host.exceptions;
    std::cerr << "hostsim: an exception left the undoable command \"" << step.name << "\"\n";
    result = APIERR_GENERAL;
  }
  host.Mark("undo end " + step.name);
  host.openUndoStep = kNoUndoStep;
  host.project.undoSteps[static_cast<std::size_t>(index)].result = result;
  return result;
}

}  // namespace hostsim
