#pragma once
// What every online-service call answers: a success flag, a server-error flag, a status code,
// a message and a JSON body in the typed-value shape ({"S": text}, {"N": decimal text}, ...).

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/debug.h"

namespace kx::svc {

/// Status codes the services answer with (decimal text, as the game compares them).
namespace status {
inline constexpr const char* kOk = "200";
inline constexpr const char* kBadRequest = "400";   ///< bad format, unknown table or column
inline constexpr const char* kNotLoggedIn = "401";  ///< no session, bad or expired token
inline constexpr const char* kForbidden = "403";    ///< refused: not the caller's rows, banned
inline constexpr const char* kNoRow = "404";        ///< the read or write matched no row
inline constexpr const char* kConflict = "409";     ///< duplicate nickname, post already taken
inline constexpr const char* kServerError = "500";  ///< the service failed on its side
}  // namespace status

class Reply final {
 public:
  using Json = nlohmann::ordered_json;

  Reply() = default;
  static Reply Ok(Json body = Json::object());
  /// A refused request (`serverError` false) or a failure on the service's side (true).
  static Reply Fail(std::string statusCode, std::string message, bool serverError = false);
  static Reply ServerError(std::string message) {
    return Fail(status::kServerError, std::move(message), true);
  }

  bool IsSuccess() const { return success_; }
  bool IsServerError() const { return serverError_; }
  const std::string& StatusCode() const { return statusCode_; }
  const std::string& Message() const { return message_; }
  /// The body: {"rows": [...]} for reads, {"row": {...}} for account info, {"utcTime": ...}...
  const Json& Body() const { return body_; }

  /// The continuation of a paged read: present while more rows remain after this page.
  std::optional<std::string> FirstKey() const;
  bool HasFirstKey() const { return FirstKey().has_value(); }

  /// True when `json` is an object holding `member` (the game's "does the reply hold X" test).
  static bool JsonContains(const Json& json, std::string_view member);

  /// One line for the debug log: status, message and body.
  std::string ToString() const;
  /// The status code and the number of entries in the body (the rows or elements of its
  /// arrays, else its members), without any of the player's data: for the normal log.
  std::string Summary() const;
  /// Logs "<what>: <Summary()>" at `level`, and the whole reply only as a debug line.
  void Log(std::string_view what, kx::Debug::Level level = kx::Debug::Level::Info) const;

 private:
  bool success_ = false;
  bool serverError_ = false;
  std::string statusCode_;
  std::string message_;
  Json body_ = Json::object();
};

}  // namespace kx::svc
