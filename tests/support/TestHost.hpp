// A GoogleTest fixture that runs the add-on in the simulated host, in process:
// a temporary machine, project and add-on folder, the host started on them
// and the add-on (linked into the test program) attached through its record,
// so that its entry points have run when the test body starts.
//
//   class SettingsCommand : public tolvane_test::TestHost {};
//   TEST_F(SettingsCommand, OkWritesTheFile) {
//     Script(R"({"steps": [{"dialog": 32502, "actions": [{"click": 1}]}]})");
//     RunMenu(32503);
//     EXPECT_TRUE(Alerts().empty());
//   }
//
// A derived fixture may change the host's options (ConfigureHost), the add-on's
// files (Files) or attach later itself (AttachInSetUp). The folders of a
// failed test are kept (their path is printed); set TOLVANE_KEEP_TEST_DIRS to keep all.
#pragma once
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "hostsim/Host.hpp"

namespace tolvane_test {

// What is copied into the temporary add-on folder.
struct AddOnFiles {
  std::string resources;            // a resource module folder, copied to NAME.rsrc
  std::string shipped;              // a folder whose content is copied beside the add-on ("" for none)
  std::string moduleName = "Tolvane";
};

class TestHost : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  virtual void ConfigureHost(hostsim::HostOptions& /*options*/) {}
  virtual AddOnFiles Files() const;       // the add-on's own: resources/ and addon-files/
  virtual bool AttachInSetUp() const { return true; }

  // --- The host ---
  hostsim::Host& Host() { return *host_; }
  hostsim::Project& Project() { return host_->GetProject(); }
  hostsim::Faults& Faults() { return host_->GetFaults(); }
  void Attach();                          // runs CheckEnvironment, RegisterInterface, Initialize
  void Detach();                          // runs FreeData
  // Stops the host (saving the project) and starts a new one on the same folders.
  void Restart();
  GSErrCode RunMenu(short menuResID) { return host_->RunMenu(menuResID); }
  void Script(const std::string& json) { host_->SetScriptText(json); }
  void Language(const std::string& code) { host_->SetLanguage(code); }

  // --- What happened ---
  const std::vector<std::string>& Output() const { return host_->Transcript(); }
  std::vector<std::string> ReportTexts() const;   // every report, in order
  std::vector<std::string> Alerts() const;        // the reports shown as alerts

  // --- Folders (absolute paths) ---
  const std::string& Root() const { return root_; }
  std::string MachineDir() const { return root_ + "/machine"; }
  std::string ProjectDir() const { return root_ + "/project"; }
  std::string AddOnFolder() const { return root_ + "/addon/" + files_.moduleName; }   // beside the add-on
  std::string CommonDocuments() const;            // special location 9
  std::string UserDocuments() const;              // special location 13
  std::string EmbeddedLibrary() const { return host_->EmbeddedLibraryPath(); }
  std::string Path(const std::string& name) const { return root_ + "/" + name; }

private:
  void StartHost();

  std::string root_;
  AddOnFiles files_;
  hostsim::HostOptions options_;
  std::unique_ptr<hostsim::Host> host_;
};

// Small helpers for tests that use the file system.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path);

}  // namespace tolvane_test
