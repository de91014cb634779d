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

}  // namespace kx::svc
