/*
 * Logs players in, links identities and edits nicknames by running SQL on the context's database.
 * The three logins differ in how they find an account id, then meet in StartSession, which
 * replaces the device token and sets ctx_.session. The linking, info and nickname calls read that
 * session unchecked, so they depend on the AdmitCall step before them. Methods with a callback do
 * their database work at once and queue only the answer.
 */
#include "services/game_server/account_service.h"

#include <cstdint>
#include <utility>

#include "engine/core/debug.h"

namespace kx::svc {
namespace {

using Json = nlohmann::ordered_json;

struct CodeRange {
  std::uint32_t first, last;
};

// Unicode's format characters (category Cf, Unicode 15): invisible, they let a name look like
// another player's (zero-width joiners, bidirectional overrides, the soft hyphen, the BOM).
constexpr CodeRange kFormatCharacters[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
    {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
    {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
    {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
    {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

// Control (Cc) or format (Cf) characters: never part of a name.
bool ControlOrFormat(std::uint32_t cp) {
  if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) return true;
  for (const CodeRange& r : kFormatCharacters)
    if (cp >= r.first && cp <= r.last) return true;
  return false;
}

// Number of UTF-8 characters, or -1 when `s` is not valid UTF-8 or holds control or format
// characters.
int CountCharacters(const std::string& s) {
  int count = 0;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length. A continuation byte such as 0x82 matches no pattern and gets
    // 0, so it cannot start a character.
    std::size_t len = c < 0x80         ? 1
                      : (c >> 5) == 6  ? 2
                      : (c >> 4) == 14 ? 3
                      : (c >> 3) == 30 ? 4
                                       : 0;
    if (len == 0 || i + len > s.size()) return -1;
    // Keeps the lead byte's payload bits; each later byte adds six. For E2 82 AC the value goes
    // 0x2, 0x82, 0x20AC and counts as one character.
    std::uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 2) return -1;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // A code point must use its shortest form: C0 AF decodes to 0x2F, which fits in one byte, so
    // it is refused.
    const bool overlong =
        (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    if (ControlOrFormat(cp)) return -1;
    i += len;
    ++count;
  }
  return count;
}

}  // namespace

AccountService::AccountService(ServerContext& ctx, const TokenAuthority& authority,
                               DeviceCredentials& credentials)
    : ctx_(ctx), authority_(authority), credentials_(credentials) {}

// The empty test comes first because CountCharacters gives 0 for an empty string and front() and
// back() need at least one byte. The limit counts characters, so twenty three-byte characters pass
// although they take 60 bytes.
std::string AccountService::NicknameProblem(const std::string& nickname) {
  if (nickname.empty()) return "nickname is empty";
  const int n = CountCharacters(nickname);
  if (n < 0) return "nickname holds characters that are not allowed";
  if (n > kMaxNicknameLength) return "nickname is too long";
  if (nickname.front() == ' ' || nickname.back() == ' ')
    return "nickname starts or ends with a space";
  return {};
}

// Without a callback the reply is dropped, but the caller's database work has already been done.
// The closure owns its callback and reply because it runs after the calling method has returned.
void AccountService::Answer(Callback done, Reply reply, int delayFrames, const char* what) {
  if (!done) return;
  ctx_.queue.Post([done = std::move(done), reply = std::move(reply)] { done(reply); }, delayFrames,
                  what);
}

// Looks the account up before touching tokens, so an unknown id leaves the device's token and the
// session as they were. The session and the saved token change only after the new hash is stored.
Reply AccountService::StartSession(std::int64_t accountId) {
  Statement* s = ctx_.db.Prepare("SELECT inDate FROM accounts WHERE id = ?");
  if (!s) return Reply::ServerError("database error");
  s->Bind(1, accountId);
  std::string inDate;
  const bool found = s->Next() == Statement::Step::Row;
  if (found) inDate = s->Text(0);
  s->Reset();
  if (!found) return Reply::Fail(status::kNotLoggedIn, "no such account");

  // A fresh device token at every login: the previous one stops working.
  const std::string token = TokenAuthority::RandomHex(32);
  if (!credentials_.Token().empty()) {
    Statement* del = ctx_.db.Prepare("DELETE FROM tokens WHERE tokenHash = ?");
    if (del) {
      del->Bind(1, TokenAuthority::Sha256Hex(credentials_.Token()));
      del->Run();
      del->Reset();
    }
  }
  Statement* ins =
      ctx_.db.Prepare("INSERT INTO tokens (tokenHash, account, createdAt) VALUES (?, ?, ?)");
  if (!ins) return Reply::ServerError("database error");
  ins->Bind(1, TokenAuthority::Sha256Hex(token));
  ins->Bind(2, accountId);
  ins->Bind(3, FormatUtcText(ctx_.now()));
  const bool ok = ins->Run();
  ins->Reset();
  if (!ok) return Reply::ServerError("database error");
  credentials_.SetToken(token);
  ctx_.session = Session{accountId, inDate};
  return Reply::Ok();
}

// Returns the new account's id, or nullopt on failure. An empty argument is stored as NULL, which
// ChangeToFederation relies on: it links only rows whose federationSubject IS NULL.
std::optional<std::int64_t> AccountService::CreateAccount(const std::string& guestId,
                                                          const std::string& federationType,
                                                          const std::string& subject) {
  Statement* s = ctx_.db.Prepare(
      "INSERT INTO accounts (inDate, guestId, federationType, federationSubject, createdAt) "
      "VALUES (?, ?, ?, ?, ?)");
  if (!s || !ctx_.db.Begin()) return std::nullopt;
  // Drawn inside the transaction, so choosing the row id and inserting the row happen under one
  // write lock.
  const std::string rowId = ctx_.rowIds.Next(ctx_.db, RowIdClock::NewestInDate("accounts"));
  if (rowId.empty()) {
    ctx_.db.Rollback();
    return std::nullopt;
  }
  s->Bind(1, rowId);
  if (guestId.empty())
    s->BindNull(2);
  else
    s->Bind(2, guestId);
  if (federationType.empty())
    s->BindNull(3);
  else
    s->Bind(3, federationType);
  if (subject.empty())
    s->BindNull(4);
  else
    s->Bind(4, subject);
  s->Bind(5, FormatUtcText(ctx_.now()));
  const bool ok = s->Run();
  s->Reset();
  if (!ok) {
    ctx_.db.Rollback();
    return std::nullopt;
  }
  const std::int64_t account = ctx_.db.LastInsertRowId();
  // Commit closes its Begin even when it fails, so a Rollback here would act on an enclosing
  // transaction instead.
  if (!ctx_.db.Commit()) return std::nullopt;
  return account;
}

// The table holds hashes, so the saved token is hashed the same way and looked up by equality. An
// unknown token also ends the current session; having no saved token leaves it alone.
Reply AccountService::LoginWithToken() {
  if (auto r = AdmitCall(ctx_, "LoginWithToken", false)) return *r;
  if (credentials_.Token().empty()) return Reply::Fail(status::kNotLoggedIn, "no saved token");
  Statement* s = ctx_.db.Prepare("SELECT account FROM tokens WHERE tokenHash = ?");
  if (!s) return Reply::ServerError("database error");
  s->Bind(1, TokenAuthority::Sha256Hex(credentials_.Token()));
  std::optional<std::int64_t> account;
  if (s->Next() == Statement::Step::Row) account = s->Int(0);
  s->Reset();
  if (!account) {
    ctx_.session.reset();
    return Reply::Fail(status::kNotLoggedIn, "saved token not valid");
  }
  return StartSession(*account);
}

// The login has succeeded or failed by the time this returns; the callback only reports it. The
// delay from AdmitCall postpones that report, not the session.
void AccountService::GuestLogin(Callback done) {
  int delay = 0;
  if (auto r = AdmitCall(ctx_, "GuestLogin", false, &delay)) {
    Answer(std::move(done), *r, 0, "GuestLogin");
    return;
  }
  std::optional<std::int64_t> account;
  if (!credentials_.GuestId().empty()) {
    Statement* s = ctx_.db.Prepare("SELECT id FROM accounts WHERE guestId = ?");
    if (s) {
      s->Bind(1, credentials_.GuestId());
      if (s->Next() == Statement::Step::Row) account = s->Int(0);
      s->Reset();
    }
  }
  if (!account) {
    const std::string guestId = TokenAuthority::RandomHex(16);
    account = CreateAccount(guestId, {}, {});
    // Saved only once the account is committed, so an id whose insert failed is not kept on the
    // device.
    if (account) credentials_.SetGuestId(guestId);
  }
  Reply reply = account ? StartSession(*account) : Reply::ServerError("database error");
  Answer(std::move(done), std::move(reply), delay, "GuestLogin");
}

// Type and subject together identify the account, so equal subjects under two types are two
// accounts. A new account is committed before StartSession, so if that step fails the next login
// finds the account.
Reply AccountService::FederationLogin(const std::string& accessToken, Federation federation,
                                      const std::string& /*label*/) {
  if (auto r = AdmitCall(ctx_, "FederationLogin", false)) return *r;
  const auto subject = authority_.Verify(accessToken, federation);
  if (!subject) return Reply::Fail(status::kNotLoggedIn, "access token not valid");
  const std::string type(FederationName(federation));
  Statement* s =
      ctx_.db.Prepare("SELECT id FROM accounts WHERE federationType = ? AND federationSubject = ?");
  if (!s) return Reply::ServerError("database error");
  s->Bind(1, type);
  s->Bind(2, *subject);
  std::optional<std::int64_t> account;
  if (s->Next() == Statement::Step::Row) account = s->Int(0);
  s->Reset();
  if (!account) account = CreateAccount({}, type, *subject);
  if (!account) return Reply::ServerError("database error");
  return StartSession(*account);
}

// One UPDATE both checks and links. An unlinked account with a free identity changes one row and
// succeeds; repeating the call, even with the same identity, changes none and gives the conflict
// reply.
Reply AccountService::ChangeToFederation(const std::string& accessToken, Federation federation) {
  if (auto r = AdmitCall(ctx_, "ChangeToFederation")) return *r;
  const auto subject = authority_.Verify(accessToken, federation);
  if (!subject) return Reply::Fail(status::kNotLoggedIn, "access token not valid");
  Statement* s = ctx_.db.Prepare(
      "UPDATE accounts SET federationType = ?, federationSubject = ? WHERE id = ? AND "
      "federationSubject IS NULL AND NOT EXISTS (SELECT 1 FROM accounts WHERE federationType = ? "
      "AND federationSubject = ?)");
  if (!s) return Reply::ServerError("database error");
  const std::string type(FederationName(federation));
  s->Bind(1, type);
  s->Bind(2, *subject);
  s->Bind(3, ctx_.session->accountId);
  s->Bind(4, type);
  s->Bind(5, *subject);
  const bool ok = s->Run();
  s->Reset();
  if (!ok) return Reply::ServerError("database error");
  if (ctx_.db.Changes() == 0)
    return Reply::Fail(status::kConflict, "account or identity already linked");
  return Reply::Ok();
}

Reply AccountService::GetUserInfo() {
  if (auto r = AdmitCall(ctx_, "GetUserInfo")) return *r;
  Statement* s =
      ctx_.db.Prepare("SELECT inDate, nickname, guestId, email FROM accounts WHERE id = ?");
  if (!s) return Reply::ServerError("database error");
  s->Bind(1, ctx_.session->accountId);
  if (s->Next() != Statement::Step::Row) {
    s->Reset();
    return Reply::Fail(status::kNoRow, "no such account");
  }
  Json row = Json::object();
  row["inDate"] = s->Text(0);
  // nickname and guestId are present even when unset, as null, while the e-mail key is left out,
  // so readers must test for it.
  row["nickname"] = s->IsNull(1) ? Json(nullptr) : Json(s->Text(1));
  row["guestId"] = s->IsNull(2) ? Json(nullptr) : Json(s->Text(2));
  if (!s->IsNull(3)) row["emailForFindPassword"] = s->Text(3);
  s->Reset();
  return Reply::Ok(Json{{"row", std::move(row)}});
}

// Needs ctx_.session to be set; both callers go through AdmitCall first. An account may set the
// nickname it already has, since only a different owner is a conflict.
Reply AccountService::SetNickname(const std::string& nickname) {
  if (const std::string problem = NicknameProblem(nickname); !problem.empty())
    return Reply::Fail(status::kBadRequest, problem);
  Statement* taken = ctx_.db.Prepare("SELECT id FROM accounts WHERE nickname = ?");
  if (!taken) return Reply::ServerError("database error");
  taken->Bind(1, nickname);
  std::optional<std::int64_t> owner;
  if (taken->Next() == Statement::Step::Row) owner = taken->Int(0);
  taken->Reset();
  if (owner && *owner != ctx_.session->accountId)
    return Reply::Fail(status::kConflict, "nickname already taken");
  Statement* s = ctx_.db.Prepare("UPDATE accounts SET nickname = ? WHERE id = ?");
  if (!s) return Reply::ServerError("database error");
  s->Bind(1, nickname);
  s->Bind(2, ctx_.session->accountId);
  const bool ok = s->Run();
  s->Reset();
  return ok ? Reply::Ok() : Reply::ServerError("database error");
}

// SetNickname runs only when AdmitCall does not refuse, and it runs now; the delay applies to the
// answer. UpdateNickname takes the same path under its own operation name.
void AccountService::CreateNickname(const std::string& nickname, Callback done) {
  int delay = 0;
  auto refused = AdmitCall(ctx_, "CreateNickname", true, &delay);
  Answer(std::move(done), refused ? *refused : SetNickname(nickname), delay, "CreateNickname");
}

void AccountService::UpdateNickname(const std::string& nickname, Callback done) {
  int delay = 0;
  auto refused = AdmitCall(ctx_, "UpdateNickname", true, &delay);
  Answer(std::move(done), refused ? *refused : SetNickname(nickname), delay, "UpdateNickname");
}

// The row is deleted first because its hash comes from the token that ClearToken is about to drop.
// The guest id is not reset here, so GuestLogin can return to the same account.
void AccountService::Logout() {
  if (!credentials_.Token().empty()) {
    Statement* del = ctx_.db.Prepare("DELETE FROM tokens WHERE tokenHash = ?");
    if (del) {
      del->Bind(1, TokenAuthority::Sha256Hex(credentials_.Token()));
      del->Run();
      del->Reset();
    }
  }
  credentials_.ClearToken();
  ctx_.session.reset();
}

}  // namespace kx::svc
