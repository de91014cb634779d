/*
 * Hands out admin posts and records who has taken them. A post is one row in admin_posts shared by
 * all accounts, and taking it adds a row to post_receipts for that account; the post itself is not
 * changed. The lists leave out posts that have such a receipt, and ReceiveAllPosts sends each open
 * post through ReceivePost. Expiry is compared as text, so stored dates and the current time must
 * share the FormatUtcText form. CreatePost and ListPosts are for operators and skip the AdmitCall
 * check.
 */
#include "services/game_server/mail_service.h"

#include <chrono>

namespace kx::svc {
namespace {

using Json = nlohmann::ordered_json;

// The order matters: RewardJson, PostJson, ReceivePost and ListPosts read these columns by
// position, counted from 0 (id is 0, itemCode 5, the names 7 to 10). A column inserted in the
// middle shifts all the later ones.
constexpr const char* kPostColumns =
    "id, inDate, title, content, expirationDate, itemCode, itemCount, nameKor, nameEng, nameJap, "
    "nameRus";

// Wraps a value under its type tag. Numbers travel as text too: a count of 3 becomes {"N": "3"}.
Json Typed(const char* tag, std::string v) {
  return Json{{tag, std::move(v)}};
}

// Needs a statement that selected kPostColumns and currently stands on a row.
Json RewardJson(const Statement& s) {
  Json reward = Json::object();
  reward["ItemCode"] = Typed("S", s.Text(5));
  reward["itemName_KOR"] = Typed("S", s.Text(7));
  reward["itemName_ENG"] = Typed("S", s.Text(8));
  reward["itemName_JAP"] = Typed("S", s.Text(9));
  reward["itemName_RUS"] = Typed("S", s.Text(10));
  return Json{{"M", std::move(reward)}};
}

Json PostJson(const Statement& s) {
  Json post = Json::object();
  post["inDate"] = Typed("S", s.Text(1));
  post["title"] = Typed("S", s.Text(2));
  post["content"] = Typed("S", s.Text(3));
  post["expirationDate"] = Typed("S", s.Text(4));
  post["itemCount"] = Typed("N", std::to_string(s.Int(6)));
  post["item"] = RewardJson(s);
  return post;
}

}  // namespace

void MailService::GetPostList(Callback done) {
  int delay = 0;
  Reply reply;
  // AdmitCall can fill in delay, the number of frames the answer waits. A refusal is posted
  // through the queue like a success, so callers handle both in the same callback.
  if (auto r = AdmitCall(ctx_, "GetPostList", true, &delay)) {
    reply = *r;
  } else {
    // The comparison is strict, so a post that expires exactly now is already gone.
    Statement* s = ctx_.db.Prepare(
        std::string("SELECT ") + kPostColumns +
        " FROM admin_posts p WHERE expirationDate > ? AND NOT EXISTS (SELECT 1 FROM post_receipts "
        "r WHERE r.post = p.id AND r.account = ?) ORDER BY inDate DESC");
    if (!s) {
      reply = Reply::ServerError("database error");
    } else {
      s->Bind(1, FormatUtcText(ctx_.now()));
      s->Bind(2, ctx_.session->accountId);
      Json posts = Json::array();
      while (s->Next() == Statement::Step::Row) posts.push_back(PostJson(*s));
      s->Reset();
      reply = Reply::Ok(Json{{"fromAdmin", std::move(posts)}});
    }
  }
  if (!done) return;
  ctx_.queue.Post([done = std::move(done), reply = std::move(reply)] { done(reply); }, delay,
                  "GetPostList");
}

Reply MailService::ReceivePost(const std::string& postInDate) {
  if (auto r = AdmitCall(ctx_, "ReceivePost")) return *r;
  Statement* s = ctx_.db.Prepare(std::string("SELECT ") + kPostColumns +
                                 " FROM admin_posts WHERE inDate = ? AND expirationDate > ?");
  if (!s) return Reply::ServerError("database error");
  s->Bind(1, postInDate);
  s->Bind(2, FormatUtcText(ctx_.now()));
  if (s->Next() != Statement::Step::Row) {
    s->Reset();
    return Reply::Fail(status::kNoRow, "no such post");
  }
  // Everything needed from the row is copied out here, before Reset ends access to it.
  const std::int64_t postId = s->Int(0);
  Json body{{"item", RewardJson(*s)}, {"itemCount", Typed("N", std::to_string(s->Int(6)))}};
  s->Reset();
  Statement* take = ctx_.db.Prepare(
      "INSERT OR IGNORE INTO post_receipts (post, account, receivedAt) VALUES (?, ?, ?)");
  if (!take) return Reply::ServerError("database error");
  take->Bind(1, postId);
  take->Bind(2, ctx_.session->accountId);
  take->Bind(3, FormatUtcText(ctx_.now()));
  const bool ok = take->Run();
  take->Reset();
  if (!ok) return Reply::ServerError("database error");
  // OR IGNORE lets the insert succeed even when this account already has a receipt, but no row is
  // added. The change count tells the two apart: 1 for a fresh receipt, 0 for a repeat.
  if (ctx_.db.Changes() == 0) return Reply::Fail(status::kConflict, "post already received");
  return Reply::Ok(std::move(body));
}

Reply MailService::ReceiveAllPosts() {
  if (auto r = AdmitCall(ctx_, "ReceiveAllPosts")) return *r;
  Statement* s = ctx_.db.Prepare(
      "SELECT inDate FROM admin_posts p WHERE expirationDate > ? AND NOT EXISTS (SELECT 1 FROM "
      "post_receipts r WHERE r.post = p.id AND r.account = ?) ORDER BY inDate DESC");
  if (!s) return Reply::ServerError("database error");
  s->Bind(1, FormatUtcText(ctx_.now()));
  s->Bind(2, ctx_.session->accountId);
  // The dates are collected and the query is reset before any post is taken, because ReceivePost
  // writes to post_receipts, which this query reads.
  std::vector<std::string> ids;
  while (s->Next() == Statement::Step::Row) ids.push_back(s->Text(0));
  s->Reset();
  Json received = Json::array();
  // Posts are taken one by one with no transaction around them. One that fails is left out of the
  // list, and the receipts already written stay.
  for (const auto& id : ids)
    if (ReceivePost(id).IsSuccess()) received.push_back(id);
  if (received.empty()) return Reply::Fail(status::kNoRow, "no post to receive");
  return Reply::Ok(Json{{"received", std::move(received)}});
}

std::string MailService::CreatePost(AdminPost post) {
  if (post.title.empty() || post.itemCode.empty() || post.itemCount < 1) return {};
  if (post.expirationDate.empty()) {
    post.expirationDate = FormatUtcText(ctx_.now() + std::chrono::hours(24 * 30));
  } else {
    // Parsed and formatted again so the stored text has the same form as the times it is compared
    // with.
    auto t = ParseUtcText(post.expirationDate);
    if (!t) return {};
    post.expirationDate = FormatUtcText(*t);
  }
  Statement* s = ctx_.db.Prepare(
      "INSERT INTO admin_posts (inDate, title, content, expirationDate, itemCode, itemCount, "
      "nameKor, nameEng, nameJap, nameRus) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  // The transaction opens before the newest inDate is read, so picking the new inDate and storing
  // it belong together.
  if (!s || !ctx_.db.Begin()) return {};
  post.inDate = ctx_.rowIds.Next(ctx_.db, RowIdClock::NewestInDate("admin_posts"));
  if (post.inDate.empty()) {
    ctx_.db.Rollback();
    return {};
  }
  s->Bind(1, post.inDate);
  s->Bind(2, post.title);
  s->Bind(3, post.content);
  s->Bind(4, post.expirationDate);
  s->Bind(5, post.itemCode);
  s->Bind(6, static_cast<std::int64_t>(post.itemCount));
  // Array slots 0 to 3 go to parameters 7 to 10, in the order Korean, English, Japanese, Russian.
  for (int i = 0; i < 4; ++i) s->Bind(7 + i, post.itemName[static_cast<std::size_t>(i)]);
  const bool ok = s->Run();
  s->Reset();
  if (!ok) {
    ctx_.db.Rollback();
    return {};
  }
  return ctx_.db.Commit() ? post.inDate : std::string();
}

// Lists all posts, oldest first, including expired ones and those already taken.
std::vector<AdminPost> MailService::ListPosts() {
  std::vector<AdminPost> out;
  Statement* s =
      ctx_.db.Prepare(std::string("SELECT ") + kPostColumns + " FROM admin_posts ORDER BY inDate");
  if (!s) return out;
  while (s->Next() == Statement::Step::Row) {
    AdminPost p;
    p.inDate = s->Text(1);
    p.title = s->Text(2);
    p.content = s->Text(3);
    p.expirationDate = s->Text(4);
    p.itemCode = s->Text(5);
    p.itemCount = static_cast<std::int32_t>(s->Int(6));
    for (int i = 0; i < 4; ++i) p.itemName[static_cast<std::size_t>(i)] = s->Text(7 + i);
    out.push_back(std::move(p));
  }
  s->Reset();
  return out;
}

}  // namespace kx::svc
