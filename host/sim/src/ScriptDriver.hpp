// The user: a script of steps (--script FILE) consumed in order as the add-on
// asks something of the user.
//
//   {"steps": [
//     {"dialog": 32504, "actions": [{"click": 1}]},
//     {"dialog": 32502, "actions": [{"set": 32, "value": 7}, {"text": 103, "value": "/x"},
//                                   {"list": 14, "row": 2, "column": 1}]},
//     {"file": "/path/delivery.zip"}, {"file": null},
//     {"folder": "/path"}, {"folder": null},
//     {"point": [1.0, 2.0, 0.0], "moves": [[0.5, 0.5, 0.0]]}, {"point": null},
//     {"objectSettings": {"libPart": "NAME"}}, {"objectSettings": {}}, {"objectSettings": null}
//   ]}
//
// A dialog for which the next step is not its own is closed without a click,
// and the step waits. Paths that are not absolute are taken from the script's folder.
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>
#include "FrameworkHost/UIDriver.hpp"
#include "HostImpl.hpp"

namespace hostsim {

class ScriptDriver : public FrameworkHost::UIDriver {
public:
  explicit ScriptDriver(Host::Impl& host);

  // False, with a message, when the text is not a script.
  bool Load(const std::string& text, const std::string& baseFolder, std::string* error);

  void RunModalDialog(FrameworkHost::DialogSession& session) override;
  void DialogClosed(short dialId) override;
  FrameworkHost::FileDialogAnswer AnswerFileDialog(const FrameworkHost::FileDialogRequest& request) override;

  // 'IPOI' / 'ILIN': false when the user cancels (or the script has no point step next).
  bool NextPoint(API_Coord3D* point, std::vector<API_Coord3D>* moves);
  // 'OBJS': false when the user cancels; *chosen is empty when the offered part is taken.
  bool NextObjectSettings(std::string* chosen);

  // A line for every step that was never used.
  void ReportUnused();

private:
  const nlohmann::json* Next(const char* kind);   // the next step when it is of this kind
  void Consume();
  std::string Resolve(const std::string& path) const;
  void Action(FrameworkHost::DialogSession& session, const nlohmann::json& action);

  Host::Impl& host_;
  std::vector<nlohmann::json> steps_;
  std::size_t next_ = 0;
  std::size_t current_ = 0;   // the step whose actions run (1-based in messages)
  std::string baseFolder_;
};

}  // namespace hostsim
