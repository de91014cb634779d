#pragma once
// Admin mail of the game-server stand-in: posts that operators send to every account, each with
// one reward, and per-account receipts (a post is taken once per account).
//
// - GetPostList(callback), on a later frame: {"fromAdmin": [post, ...]}, the caller's posts not
//   yet taken and not expired, newest first. A post: {"inDate": {"S"}, "title": {"S"},
//   "content": {"S"}, "expirationDate": {"S"}, "itemCount": {"N"}, "item": {"M": {"ItemCode":
//   {"S"}, "itemName_KOR": {"S"}, "itemName_ENG": {"S"}, "itemName_JAP": {"S"},
//   "itemName_RUS": {"S"}}}}.
// - ReceivePost(inDate), synchronous: {"item": ..., "itemCount": ...} of the post; "404" no such
//   (or expired) post, "409" already taken by this account.
// - ReceiveAllPosts(), synchronous: {"received": [inDate, ...]}; "404" when none is left.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "services/game_server/server_context.h"
#include "services/reply.h"

namespace kx::svc {

struct AdminPost {
  std::string inDate;  ///< set by CreatePost
  std::string title;
  std::string content;
  std::string itemCode;
  std::int32_t itemCount = 1;
  std::array<std::string, 4> itemName;  ///< Korean, English, Japanese, Russian
  std::string expirationDate;           ///< UTC text; "" at CreatePost: 30 days from now
};

class MailService final {
 public:
  using Callback = std::function<void(const Reply&)>;

  explicit MailService(ServerContext& ctx) : ctx_(ctx) {}
  MailService(const MailService&) = delete;
  MailService& operator=(const MailService&) = delete;

  void GetPostList(Callback done);
  Reply ReceivePost(const std::string& postInDate);
  Reply ReceiveAllPosts();

  // Operator side (no login).
  /// Stores a post for every account; returns its inDate, or "" when refused (empty title or
  /// item code, a count below 1, a bad expiration text).
  std::string CreatePost(AdminPost post);
  std::vector<AdminPost> ListPosts();

 private:
  ServerContext& ctx_;
};

}  // namespace kx::svc
