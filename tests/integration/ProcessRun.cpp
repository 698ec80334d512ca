/*
 * Runs a child program with posix_spawn, waits for it to end and hands back its exit code and both
 * output texts. Output goes through files in a temporary folder, not pipes, so a child that prints
 * a lot cannot block on a full pipe. That folder lives only as long as the call, so the texts are
 * read into the result before it returns.
 */
#include "ProcessRun.hpp"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

std::vector<std::string> ProcessResult::OutLines() const
{
  std::vector<std::string> lines;
  std::stringstream in(out);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

TempFolder::TempFolder()
{
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/hostsim-test-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so it needs a writable copy ending in a null.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = buffer.data();
}

TempFolder::~TempFolder()
{
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadWholeFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteWholeFile(const std::string& path, const std::string& text)
{
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env)
{
  TempFolder capture;
  std::string outPath = capture / "out", errPath = capture / "err";

  std::map<std::string, std::string> variables;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    // Keyed by name, so an inherited TZ=UTC gives way to TZ=Asia/Tokyo from env and the child sees
    // one TZ.
    variables[entry.substr(0, entry.find('='))] = entry;
  }
  for (const std::string& entry : env) variables[entry.substr(0, entry.find('='))] = entry;
  std::vector<std::string> envStrings;
  for (const auto& v : variables) envStrings.push_back(v.second);

  // These pointers borrow the strings' own storage; argv and envStrings must stay unchanged until
  // the spawn returns.
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : envStrings) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  ProcessResult result;
  int rc = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The exit code stays at -1, which no child that ran can give.
  if (rc != 0) return result;
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by signal 11 gives 128 + 11 = 139.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadWholeFile(outPath);
  result.err = ReadWholeFile(errPath);
  return result;
}
