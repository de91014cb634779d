/*
 * Keeps armed faults in a list that Take searches in arming order, so an older fault for any
 * operation is used before a newer one that names the operation.
 */
#include "services/fault_injector.h"

#include <utility>

namespace kx::svc {

void FaultInjector::Arm(FaultKind kind, std::string operation, int times, int delayFrames) {
  if (times <= 0) return;
  armed_.push_back(Armed{kind, std::move(operation), times, delayFrames});
}

void FaultInjector::Clear() {
  armed_.clear();
}

std::optional<Fault> FaultInjector::Take(std::string_view operation) {
  for (auto it = armed_.begin(); it != armed_.end(); ++it) {
    if (!it->operation.empty() && it->operation != operation) continue;
    // Copied before the erase below, which invalidates the iterator. A fault armed with times 2
    // drops to 1, then is removed on its second use.
    Fault fault{it->kind, it->delayFrames};
    if (--it->times == 0) armed_.erase(it);
    return fault;
  }
  return std::nullopt;
}

std::optional<Reply> FaultInjector::ReplyFor(const Fault& fault) {
  switch (fault.kind) {
    case FaultKind::ServerError:
      return Reply::ServerError("injected server error");
    case FaultKind::Refusal:
      return Reply::Fail(status::kForbidden, "injected refusal");
    case FaultKind::Slow:
      break;
  }
  return std::nullopt;
}

}  // namespace kx::svc
