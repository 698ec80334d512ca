/*
 * Plays the user's part from a JSON script. Load checks the steps and stores them, so the later
 * code reads their values without testing types again. next_ is a cursor over the steps: a
 * question from the host looks at the step there through Next and moves on with Consume only if
 * the kind fits. A step that does not fit stays in place, and the question counts as cancelled or
 * the dialog gets no actions. ReportUnused at the end lists what the cursor never reached.
 */
#include "ScriptDriver.hpp"

#include <cmath>
#include "Text.hpp"

using nlohmann::json;

namespace hostsim {

namespace {

const char* const kStepKinds[] = {"dialog", "file", "folder", "point", "objectSettings"};

std::string StepKind(const json& step)
{
  for (const char* kind : kStepKinds)
    if (step.contains(kind)) return kind;
  return std::string();
}

// The upper bound lets Action cast the number to short without loss.
bool IsItem(const json& j) { return j.is_number_integer() && j.get<Int64>() >= 1 && j.get<Int64>() <= 32767; }

// Tests the keys in the same order as Action, so an action with two of them is checked for the one
// that will run.
bool ValidAction(const json& a)
{
  if (!a.is_object()) return false;
  if (a.contains("click")) return IsItem(a["click"]);
  if (a.contains("set")) return IsItem(a["set"]) && a.contains("value") && a["value"].is_number_integer();
  if (a.contains("text")) return IsItem(a["text"]) && a.contains("value") && a["value"].is_string();
  if (a.contains("list"))
    return IsItem(a["list"]) && a.contains("row") && a["row"].is_number_integer() && a.contains("column") &&
           a["column"].is_number_integer();
  return false;
}

// Null passes because it means cancel for a point step; Load refuses it separately for moves.
bool ValidPoint(const json& p)
{
  if (p.is_null()) return true;
  if (!p.is_array() || p.size() != 3) return false;
  for (const json& v : p)
    if (!v.is_number() || !std::isfinite(v.get<double>())) return false;
  return true;
}

// The replace handler writes a substitute for invalid UTF-8, where the default would throw while a
// message is being built.
std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// Expects an array that ValidPoint has accepted, not null.
API_Coord3D PointOf(const json& p) { return {p[0].get<double>(), p[1].get<double>(), p[2].get<double>()}; }

}  // namespace

ScriptDriver::ScriptDriver(Host::Impl& host) : host_(host) {}

bool ScriptDriver::Load(const std::string& text, const std::string& baseFolder, std::string* error)
{
  baseFolder_ = baseFolder;
  // With exceptions off, bad JSON gives a discarded value, which the is_object test below turns
  // into a failure.
  json script = json::parse(text, nullptr, false);
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (!script.is_object() || !script.contains("steps") || !script["steps"].is_array())
    return fail("the script is not a JSON object with a \"steps\" list");
  std::size_t n = 0;
  for (const json& step : script["steps"]) {
    ++n;
    std::string where = "script step " + std::to_string(n) + ": ";
    if (!step.is_object()) return fail(where + "not an object");
    std::string kind = StepKind(step);
    if (kind.empty()) return fail(where + "neither dialog, file, folder, point nor objectSettings");
    if (kind == "dialog") {
      if (!IsItem(step["dialog"])) return fail(where + "the dialog is not an identifier");
      if (step.contains("actions")) {
        if (!step["actions"].is_array()) return fail(where + "actions is not a list");
        for (const json& a : step["actions"])
          if (!ValidAction(a)) return fail(where + "bad action " + Dump(a));
      }
    } else if (kind == "file" || kind == "folder") {
      if (!step[kind].is_null() && !step[kind].is_string()) return fail(where + "the answer is not a path or null");
    } else if (kind == "point") {
      if (!ValidPoint(step["point"])) return fail(where + "the point is not [x, y, z] or null");
      if (step.contains("moves")) {
        if (!step["moves"].is_array()) return fail(where + "moves is not a list");
        for (const json& m : step["moves"])
          if (m.is_null() || !ValidPoint(m)) return fail(where + "a move is not [x, y, z]");
      }
    } else if (kind == "objectSettings") {
      const json& s = step[kind];
      if (!s.is_null() && !(s.is_object() && (!s.contains("libPart") || s["libPart"].is_string())))
        return fail(where + "objectSettings is not null or {\"libPart\": NAME}");
    }
    steps_.push_back(step);
  }
  return true;
}

// Does not move the cursor. The pointer goes into steps_, so it stays usable after Consume, which
// changes only the indexes.
const json* ScriptDriver::Next(const char* kind)
{
  if (next_ >= steps_.size() || !steps_[next_].contains(kind)) return nullptr;
  return &steps_[next_];
}

// The raised index equals the 1-based number of the step just taken: taking steps_[0] sets both to
// 1.
void ScriptDriver::Consume() { current_ = ++next_; }

// With base folder "/jobs/a", "x.zip" becomes "/jobs/a/x.zip", while "/tmp/x.zip" and an empty
// path come back unchanged.
std::string ScriptDriver::Resolve(const std::string& path) const
{
  if (path.empty() || path[0] == '/' || baseFolder_.empty()) return path;
  return baseFolder_ + "/" + path;
}

void ScriptDriver::RunModalDialog(FrameworkHost::DialogSession& session)
{
  host_.Out("dialog " + std::to_string(session.GetId()) + ": open");
  const json* step = Next("dialog");
  if (step == nullptr || (*step)["dialog"].get<Int64>() != session.GetId()) return;   // the step waits
  const json actions = step->value("actions", json::array());
  // The step is taken before its actions run, so a question raised by one of them is answered from
  // the following step.
  Consume();
  const std::size_t stepNumber = current_;
  for (const json& action : actions) {
    if (!session.IsOpen()) {
      host_.Out("script: step " + std::to_string(stepNumber) + ": " + Dump(action) + " matched nothing (the dialog has closed)");
      continue;
    }
    // Set again for each action, since anything consumed during the previous one has moved
    // current_ on.
    current_ = stepNumber;
    Action(session, action);
  }
}

void ScriptDriver::Action(FrameworkHost::DialogSession& session, const json& a)
{
  bool done = false;
  if (a.contains("click")) {
    done = session.Click(static_cast<short>(a["click"].get<Int64>()));
  } else if (a.contains("set")) {
    Int64 value = a["value"].get<Int64>();
    // The range is tested before the cast: 3000000000 never reaches SetValue and is reported as
    // matching nothing.
    done = value >= INT32_MIN && value <= INT32_MAX &&
           session.SetValue(static_cast<short>(a["set"].get<Int64>()), static_cast<Int32>(value));
  } else if (a.contains("text")) {
    done = session.SetText(static_cast<short>(a["text"].get<Int64>()), GS::UniString::FromUtf8(a["value"].get<std::string>()));
  } else if (a.contains("list")) {
    Int64 row = a["row"].get<Int64>(), column = a["column"].get<Int64>();
    done = row >= 1 && row <= INT32_MAX && column >= 1 && column <= INT32_MAX &&
           session.ClickListCell(static_cast<short>(a["list"].get<Int64>()), static_cast<Int32>(row),
                                 static_cast<Int32>(column));
  }
  if (!done) host_.Out("script: step " + std::to_string(current_) + ": " + Dump(a) + " matched nothing");
}

void ScriptDriver::DialogClosed(short dialId) { host_.Out("dialog " + std::to_string(dialId) + ": closed"); }

FrameworkHost::FileDialogAnswer ScriptDriver::AnswerFileDialog(const FrameworkHost::FileDialogRequest& request)
{
  FrameworkHost::FileDialogAnswer answer;
  const bool folderDialog = request.type == 2;
  // A file step is tried first even for a folder dialog; a folder step is considered only when the
  // dialog asks for a folder.
  const json* step = Next("file");
  const char* kind = "file";
  if (step == nullptr && folderDialog) {
    step = Next("folder");
    kind = "folder";
  }
  if (step == nullptr || (*step)[kind].is_null()) {
    // A null answer uses up its step, while a step of another kind is left waiting; both cancel.
    if (step != nullptr) Consume();
    host_.Out("file dialog: cancel");
    return answer;
  }
  Consume();
  std::string path = Resolve((*step)[kind].get<std::string>());
  IO::Location location(path.c_str(), CC_UTF8);
  answer.confirmed = true;
  if (std::string(kind) == "folder") answer.folder = location;
  else answer.files.push_back(location);   // for a folder dialog: files without a folder
  host_.Out("file dialog: " + path);
  return answer;
}

// On cancel neither output is written. Otherwise moves is replaced, and is empty when the step has
// none.
bool ScriptDriver::NextPoint(API_Coord3D* point, std::vector<API_Coord3D>* moves)
{
  const json* step = Next("point");
  if (step == nullptr || (*step)["point"].is_null()) {
    if (step != nullptr) Consume();
    host_.Out("point: cancel");
    return false;
  }
  Consume();
  *point = PointOf((*step)["point"]);
  moves->clear();
  for (const json& m : step->value("moves", json::array())) moves->push_back(PointOf(m));
  host_.Out("point: " + NumberText(point->x) + " " + NumberText(point->y) + " " + NumberText(point->z));
  return true;
}

bool ScriptDriver::NextObjectSettings(std::string* chosen)
{
  const json* step = Next("objectSettings");
  if (step == nullptr || (*step)["objectSettings"].is_null()) {
    if (step != nullptr) Consume();
    return false;
  }
  Consume();
  *chosen = (*step)["objectSettings"].value("libPart", std::string());
  return true;
}

// Moves the cursor to the end, so a second call prints nothing.
void ScriptDriver::ReportUnused()
{
  for (std::size_t i = next_; i < steps_.size(); ++i)
    host_.Out("script: step " + std::to_string(i + 1) + " unused: " + Dump(steps_[i]));
  next_ = steps_.size();
}

}  // namespace hostsim
