// Loading the add-on in process: the entry points, menu registration and
// handlers, refusals, and the kit without a host.
#include <filesystem>
#include "HostTestSupport.hpp"

namespace {

// Every test here attaches the add-on itself, so that it can first set a fault or take a resource
// away; with an attach in SetUp those steps would come too late.
class HostLoader : public tolvane_test::TestHost {
protected:
  bool AttachInSetUp() const override { return false; }
};

TEST_F(HostLoader, TheEntryPointsRegisterMenusWithTheirStringsAndHandlers)
{
  Attach();
  const auto& menus = Host().Menus();
  ASSERT_EQ(menus.size(), 6u);
  for (std::size_t i = 0; i < menus.size(); ++i) {
    // Menu and prompt ids run in step with the index: entry 0 has 32501 and 32511, entry 5 has
    // 32506 and 32516.
    EXPECT_EQ(menus[i].menuResID, 32501 + static_cast<short>(i));
    EXPECT_EQ(menus[i].promptResID, 32511 + static_cast<short>(i));
    EXPECT_FALSE(menus[i].text.empty());
    EXPECT_NE(menus[i].handler, nullptr);
  }
  EXPECT_EQ(menus[2].flags, 3u);
}

TEST_F(HostLoader, AFailingRegistrationLeavesTheLaterMenusWithoutHandlers)
{
  // The third registration fails, so only the two before it remain in the host's list. The fault
  // has to be set before Attach, which does the registering.
  Faults().Set("register-menu", APIERR_GENERAL, 3);
  Attach();
  ASSERT_EQ(Host().Menus().size(), 2u);
  EXPECT_NE(Host().Menus()[1].handler, nullptr);
}

TEST_F(HostLoader, AStrayMenuIdReachesTheAddOnsHandler)
{
  Attach();
  // 32500 and 32507 lie just outside the registered range 32501 to 32506. Each stray id gives one
  // alert, hence four equal texts.
  for (short stray : {32500, 32507, 32520, 32527}) RunMenu(stray);
  EXPECT_EQ(Alerts(), std::vector<std::string>(4, "Tolvane / MenuCommandHandler# unknown code???"));
}

TEST_F(HostLoader, WithoutItsResourceModuleTheAddOnIsNotLoaded)
{
  std::filesystem::remove_all(AddOnFolder() + "/Tolvane.rsrc");
  std::string error;
  EXPECT_EQ(Host().AttachInProcess(DevKitAddOnRecord, AddOnFolder(), "Tolvane", &error), hostsim::LoadResult::Refused);
  EXPECT_FALSE(Host().IsLoaded());
}

TEST_F(HostLoader, TheKitAnswersNotSupportedWhileNoHostIsAttached)
{
  API_ServerApplicationInfo info;
  EXPECT_EQ(ACAPI_Environment(APIEnv_ApplicationID, &info), APIERR_NOTSUPPORTED);
  EXPECT_EQ(ACAPI_WriteReport("%s", true, "lost"), APIERR_NOTSUPPORTED);
  Attach();
  EXPECT_EQ(ACAPI_Environment(APIEnv_ApplicationID, &info), NoError);
  EXPECT_EQ(info.language, GS::UniString("ENG"));
  // After detaching, the kit must answer as it did before the first attach, not from the host that
  // is gone.
  Detach();
  EXPECT_EQ(ACAPI_Environment(APIEnv_ApplicationID, &info), APIERR_NOTSUPPORTED);
  EXPECT_EQ(ACAPI_GetOwnResModule(), InvalidResModule);
}

class OtherGenerationHost : public HostLoader {
protected:
  void ConfigureHost(hostsim::HostOptions& options) override { options.generation = 24; }
};

TEST_F(OtherGenerationHost, RefusesAnAddOnBuiltForAnotherGeneration)
{
  std::string error;
  EXPECT_EQ(Host().AttachInProcess(DevKitAddOnRecord, AddOnFolder(), "Tolvane", &error),
            hostsim::LoadResult::WrongGeneration);
  // The refusal comes before anything is registered, so no menu is left behind.
  EXPECT_TRUE(Host().Menus().empty());
}

}  // namespace
