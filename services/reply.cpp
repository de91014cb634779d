/*
 * Builds replies and reads them back, for paging and for logging. A reply comes from Ok or Fail,
 * and Log keeps the body out of the normal log by writing only its summary there.
 */
#include "services/reply.h"

#include <utility>

namespace kx::svc {

Reply Reply::Ok(Json body) {
  Reply r;
  r.success_ = true;
  r.statusCode_ = status::kOk;
  r.message_ = "Success";
  r.body_ = std::move(body);
  return r;
}

// The body stays an empty object, so readers such as FirstKey work on failed replies too.
Reply Reply::Fail(std::string statusCode, std::string message, bool serverError) {
  Reply r;
  r.success_ = false;
  r.serverError_ = serverError;
  r.statusCode_ = std::move(statusCode);
  r.message_ = std::move(message);
  return r;
}

std::optional<std::string> Reply::FirstKey() const {
  if (!body_.is_object()) return std::nullopt;
  auto it = body_.find("firstKey");
  if (it == body_.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

bool Reply::JsonContains(const Json& json, std::string_view member) {
  return json.is_object() && json.contains(std::string(member));
}

std::string Reply::ToString() const {
  return "statusCode : " + statusCode_ + "\nmessage : " + message_ +
         "\nreturnValue : " + body_.dump();
}

std::string Reply::Summary() const {
  std::size_t entries = 0;
  if (body_.is_object()) {
    bool arrays = false;
    for (const auto& [key, value] : body_.items()) {
      if (!value.is_array()) continue;
      arrays = true;
      entries += value.size();
    }
    // Members count only when no array was found: two rows plus "firstKey" give 2, an empty "rows"
    // gives 0, and a lone "row" object gives 1.
    if (!arrays) entries = body_.size();
  } else if (body_.is_array()) {
    entries = body_.size();
  }
  return "statusCode " + statusCode_ + ", " + std::to_string(entries) +
         (entries == 1 ? " entry" : " entries");
}

void Reply::Log(std::string_view what, kx::Debug::Level level) const {
  const std::string head(what);
  kx::Debug::Log(level, head + ": " + Summary());
  // The check comes first so that the body is not serialized when debug lines are off.
  if (kx::Debug::DebugLinesOn()) kx::Debug::LogDebug(head + ": " + ToString());
}

}  // namespace kx::svc
