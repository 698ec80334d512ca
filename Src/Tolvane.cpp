/*
 * Connects the add-on to its host: it names itself, registers six menus, installs one handler for
 * them and runs the chosen command between the start and the end of the file layer. Registration
 * and installation each work out the first menu number from the host's language, so both must
 * arrive at the same numbers. Commands run behind a barrier that turns exceptions into reports.
 * The rest answers questions about language and platform and runs system programs to their end.
 */
#include "Tolvane.h"

#include <cerrno>
#include <exception>
#include <memory>
#include <new>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "InputOutput/IOBase.hpp"
#include "mainmenu_about.h"
#include "mainmenu_help.h"
#include "mainmenu_importmap.h"
#include "mainmenu_settingsdefault.h"
#include "mainmenu_support.h"
#include "mainmenu_websitelogin.h"

extern char** environ;

namespace {

// Menus take 32501 to 32506, or 32521 to 32526 in the Norwegian edition; their prompts lie 10
// higher, at 32511 to 32516 or 32531 to 32536, so the four ranges do not overlap.
constexpr short kFirstMenu = 32501;
constexpr short kLanguageOffset = 20;
constexpr short kPromptOffset = 10;
constexpr short kAddOnStringList = 32000;

// The six commands in registration order, with their menu flags.
constexpr GSFlags kMenuFlags[6] = {0, 0, 3, 0, 0, 0};

// A command's failure into the report window; even a report that cannot be
// written throws nothing further.
void ReportCommandFailure(const char* text) noexcept
{
  // An exception leaving this noexcept function would end the host's process.
  try {
    ACAPI_WriteReport("Tolvane / MenuCommandHandler# %s", true, text);
  } catch (...) {
  }
}

// Runs one command to its end. Nothing that a command throws reaches the host:
// it is reported here, and the caller still stops the file layer.
template <typename Command>
void RunCommand() noexcept
{
  try {
    // The command is destroyed when this block is left, normally or by an exception, and so before
    // the handler closes the file layer.
    std::unique_ptr<Command> command(new Command);
    // The handlers below go from special to general: bad_alloc is itself a std::exception and
    // would be caught there if it came second.
    command->do_it();
  } catch (const std::bad_alloc&) {
    ReportCommandFailure("not enough memory");
  } catch (const std::exception& e) {
    ReportCommandFailure(e.what());
  } catch (...) {
    ReportCommandFailure("unexpected failure");
  }
}

}  // namespace

// --- Entry points ------------------------------------------------------------

API_AddonType CheckEnvironment(API_EnvirParams* envirParams)
{
  RSGetIndString(&envirParams->addOnInfo.name, kAddOnStringList, 1, ACAPI_GetOwnResModule());
  RSGetIndString(&envirParams->addOnInfo.description, kAddOnStringList, 2, ACAPI_GetOwnResModule());
  return APIAddon_Normal;
}

GSErrCode RegisterInterface(void)
{
  const short first = IsArchiCADNorwegian() ? kFirstMenu + kLanguageOffset : kFirstMenu;
  for (short i = 0; i < 6; ++i) {
    const short menu = static_cast<short>(first + i);
    const GSErrCode err = ACAPI_Register_Menu(menu, static_cast<short>(menu + kPromptOffset), MenuCode_UserDef, kMenuFlags[i]);
    if (err != NoError)
      return err;
  }
  return NoError;
}

GSErrCode Initialize(void)
{
  const short first = IsArchiCADNorwegian() ? kFirstMenu + kLanguageOffset : kFirstMenu;
  for (short i = 0; i < 6; ++i) {
    // Must be the same numbers that RegisterInterface registered, or a menu would be left without
    // its handler.
    const GSErrCode err = ACAPI_Install_MenuHandler(static_cast<short>(first + i), MenuCommandHandler);
    if (err != NoError)
      return err;
  }
  return NoError;
}

GSErrCode FreeData(void)
{
  return NoError;
}

// --- Menu dispatch -------------------------------------------------------------

GSErrCode MenuCommandHandler(const API_MenuParams* menuParams)
{
  if (IO::Init(true, GS::UniString(), 1) != NoError) {
    ACAPI_WriteReport("%s", true, "Fatal Error point: IO::Init()");
    return APIERR_GENERAL;
  }

  // Both language editions' identifiers are accepted whatever the host's language.
  const UInt16 d = static_cast<UInt16>(static_cast<UInt16>(menuParams->menuItemRef.menuResID) - static_cast<UInt16>(kFirstMenu));
  switch (d) {
    case 0:
    case 20:
      RunCommand<mainmenu_websitelogin>();
      break;
    case 1:
    case 21:
      RunCommand<mainmenu_importmap>();
      break;
    case 2:
    case 22:
      RunCommand<mainmenu_settingsdefault>();
      break;
    case 3:
    case 23:
      RunCommand<mainmenu_help>();
      break;
    case 4:
    case 24:
      RunCommand<mainmenu_support>();
      break;
    case 5:
    case 25:
      RunCommand<mainmenu_about>();
      break;
    default:
      ACAPI_WriteReport("%s", true, "Tolvane / MenuCommandHandler# unknown code???");
      break;
  }

  // Reached after failed and unknown commands too, which keeps each successful Init paired with
  // one End.
  if (IO::End() != NoError) {
    ACAPI_WriteReport("%s", true, "Fatal Error point: IO::Init()");
    return APIERR_GENERAL;
  }
  return NoError;
}

// --- Language edition and platform ---------------------------------------------

bool IsArchiCADNorwegian()
{
  API_ServerApplicationInfo info;
  // When the host does not answer, the menus with the lower numbers are used.
  if (ACAPI_Environment(APIEnv_ApplicationID, &info) != NoError)
    return false;
  return info.language == GS::UniString("NOR", CC_UTF8);
}

bool IsOSMacintosh()
{
  return true;
}

bool IsOSWindows()
{
  return false;
}

bool IsOSLinux()
{
  return false;
}

// --- System programs ---------------------------------------------------------------

system_shell_result system_shell(const GS::UniString& program, const GS::Array<GS::UniString>& arguments)
{
  system_shell_result result;
  std::vector<std::string> texts;
  texts.reserve(arguments.GetSize() + 1);
  texts.push_back(program.ToUtf8());
  for (const GS::UniString& argument : arguments)
    texts.push_back(argument.ToUtf8());

  // Pointers are taken only once `texts` is complete, since a growing vector may move its strings.
  // The spawn call wants writable pointers and a null at the end.
  std::vector<char*> argv;
  argv.reserve(texts.size() + 1);
  for (std::string& text : texts)
    argv.push_back(text.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  // The error number is the return value itself, not errno; `kind` is still not_started at this
  // point.
  const int spawnError = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (spawnError != 0) {
    result.status = spawnError;
    return result;
  }
  int status = 0;
  pid_t waited = 0;
  // A signal can interrupt the wait while the program still runs, so only that case is tried
  // again.
  while ((waited = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
  }
  if (waited == pid && WIFEXITED(status)) {
    result.kind = system_shell_result::exited;
    result.status = WEXITSTATUS(status);
  } else {
    result.kind = system_shell_result::stopped;
    // Status 0 here means that the wait failed or no signal is known.
    result.status = waited == pid && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }
  return result;
}

GS::UniString macintosh_filepath_update(const GS::UniString& path)
{
  GS::UniString result;
  for (USize i = 0; i < path.GetLength(); ++i) {
    if (path[i] == u' ')
      result += u'\\';
    result += path[i];
  }
  return result;
}
