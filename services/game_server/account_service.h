#pragma once
// Accounts of the game-server stand-in: logins (saved token, guest, federation with a token from
// the sign-in stand-ins), linking a guest account, account info and nicknames.
//
// Synchronous calls return their Reply at once; GuestLogin, CreateNickname and UpdateNickname
// answer through a callback delivered by the CallbackQueue on a later frame.
// Every successful login makes that account the session's and saves a fresh device token (only
// its hash is stored server-side; the old token stops working).

#include <functional>
#include <string>

#include "services/game_server/device_credentials.h"
#include "services/game_server/server_context.h"
#include "services/reply.h"
#include "services/signin/token_authority.h"

namespace kx::svc {

class AccountService final {
 public:
  using Callback = std::function<void(const Reply&)>;

  /// Longest nickname, in characters.
  static constexpr int kMaxNicknameLength = 20;

  AccountService(ServerContext& ctx, const TokenAuthority& authority,
                 DeviceCredentials& credentials);
  AccountService(const AccountService&) = delete;
  AccountService& operator=(const AccountService&) = delete;

  /// Logs in with the token saved on the device. "401" when there is none or it is not valid.
  Reply LoginWithToken();
  /// Logs in to the device's guest account, making one on first use. Callback on a later frame.
  void GuestLogin(Callback done);
  /// Logs in with an access token from a sign-in stand-in; makes the account on first use.
  /// `label` is the sign-in's label ("gpgs" for game services); recorded nowhere. "401" when
  /// the token does not verify.
  Reply FederationLogin(const std::string& accessToken, Federation federation,
                        const std::string& label = {});
  /// Links the logged-in account to the identity of `accessToken`. "409" when that identity
  /// already has an account or this account is already linked.
  Reply ChangeToFederation(const std::string& accessToken, Federation federation);
  /// Body {"row": {"inDate": text, "nickname": text or null, "guestId": text or null, and
  /// "emailForFindPassword" when the account has one}} (plain values, not typed).
  Reply GetUserInfo();
  /// The guest id kept on the device ("" when none).
  std::string GetGuestId() const { return credentials_.GuestId(); }
  /// "400" bad format (empty, longer than kMaxNicknameLength characters, spaces at either end,
  /// control or invisible format characters such as zero-width and direction marks, not UTF-8);
  /// "409" taken by another account. Callback on a later frame.
  void CreateNickname(const std::string& nickname, Callback done);
  void UpdateNickname(const std::string& nickname, Callback done);
  /// Ends the session and forgets the device token.
  void Logout();

  bool IsLoggedIn() const { return ctx_.session.has_value(); }

  /// Why `nickname` is refused, or "" when its format is good.
  static std::string NicknameProblem(const std::string& nickname);

 private:
  Reply StartSession(std::int64_t accountId);
  std::optional<std::int64_t> CreateAccount(const std::string& guestId,
                                            const std::string& federationType,
                                            const std::string& subject);
  void Answer(Callback done, Reply reply, int delayFrames, const char* what);
  Reply SetNickname(const std::string& nickname);

  ServerContext& ctx_;
  const TokenAuthority& authority_;
  DeviceCredentials& credentials_;
};

}  // namespace kx::svc
