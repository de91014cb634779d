// From "Start" through the title into the game, as a player's launches run it: a local-save
// player made on the first start and loaded again on the second, and a server-mode first login
// played from one input script (taps and typed text, the format of kxm --input-script).
#include <filesystem>
#include <string>

#include "engine/core/time.h"
#include "tests/state/title_fixture.h"

namespace {

class TitleE2E : public TitleTest {};

TEST_F(TitleE2E, LocalSaveStartTitleTouchThenASecondStartLoadsTheSamePlayer) {
  const std::filesystem::path folder = KeptFolder();

  Boot(false, true, folder);
  ASSERT_TRUE(WaitShown("Canvas/Touch", 120));
  const UserData first = Core::STATE()->user;
  ASSERT_EQ(first.invenWeaponItems.size(), 1u);
  Tap("Canvas/Touch");
  ASSERT_TRUE(LoadedScene("Prolog"));

  Boot(false, false, folder);  // the next launch, tutorial off
  ASSERT_TRUE(WaitShown("Canvas/Touch", 120));
  const UserData& again = Core::STATE()->user;
  ASSERT_EQ(again.invenWeaponItems.size(), 1u);
  EXPECT_EQ(again.invenWeaponItems[0].id, first.invenWeaponItems[0].id);
  EXPECT_EQ(again.assembleData.bodyData.id, first.assembleData.bodyData.id);
  EXPECT_EQ(again.invenGeneralItems.size(), first.invenGeneralItems.size());
  Tap("Canvas/Touch");
  ASSERT_TRUE(LoadedScene("Lobby"));
}

TEST_F(TitleE2E, ServerModeFirstLoginPlayedFromAnInputScript) {
  Boot(true);
  ASSERT_TRUE(WaitShown("Canvas/LoginPop", 60));
  // Frames count from the engine's start; the script runs ahead of the harness's count.
  const std::int64_t at = kx::Time::frameCount();
  const auto frame = [at](int offset) { return std::to_string(at + offset); };
  const std::string script = "[ { \"frame\": " + frame(2) +
                             ", \"tap\": \"Canvas/LoginPop/GoogleBt\" },"
                             "  { \"frame\": " +
                             frame(40) +
                             ", \"tap\": \"Canvas/NickNamePop/Input\" },"
                             "  { \"frame\": " +
                             frame(43) +
                             ", \"text\": \"Pilot\" },"
                             "  { \"frame\": " +
                             frame(46) +
                             ", \"tap\": \"Canvas/NickNamePop/OkBt\" },"
                             "  { \"frame\": " +
                             frame(200) +
                             ", \"tap\": \"Canvas/TermsPop/TermsOfService\" },"
                             "  { \"frame\": " +
                             frame(204) +
                             ", \"tap\": \"Canvas/TermsPop/PrivacyPolicy\" },"
                             "  { \"frame\": " +
                             frame(400) + ", \"tap\": \"Canvas/Touch\" } ]";
  ASSERT_TRUE(touch->RunScript(script));
  ASSERT_TRUE(LoadedScene("Prolog", 600));
  EXPECT_EQ(Core::STATE()->user.accountName, "Pilot");
  EXPECT_TRUE(Core::STATE()->user.firstExample.termsOfServiceCheck);
  EXPECT_TRUE(Core::STATE()->user.firstExample.privacyPolicyCheck);
  EXPECT_EQ(Core::STATE()->user.invenGeneralItems.front().itemcode, "Nino");
}

}  // namespace
