#pragma once
// Test hook shared by the stand-ins: makes chosen calls fail on the service's side, be refused,
// or answer slowly (a callback delivered some frames later).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/reply.h"

namespace kx::svc {

enum class FaultKind {
  ServerError,  ///< the reply is a server error ("500", server-error flag set)
  Refusal,      ///< the request is refused ("403", no server-error flag)
  Slow,         ///< the answer is normal but its callback arrives `delayFrames` frames later
};

struct Fault {
  FaultKind kind = FaultKind::ServerError;
  int delayFrames = 0;
};

class FaultInjector final {
 public:
  FaultInjector() = default;
  FaultInjector(const FaultInjector&) = delete;
  FaultInjector& operator=(const FaultInjector&) = delete;

  /// Arms a fault for the next `times` calls of `operation` (the service's operation name, such
  /// as "GetTable" or "GuestLogin"; empty: any operation).
  void Arm(FaultKind kind, std::string operation = {}, int times = 1, int delayFrames = 0);
  void Clear();

  /// Used by the services at the start of a call: the first armed fault matching `operation`,
  /// consumed. A Slow fault on a synchronous call only means "answer normally".
  std::optional<Fault> Take(std::string_view operation);

  /// The reply an armed ServerError or Refusal stands for; nullopt for Slow.
  static std::optional<Reply> ReplyFor(const Fault& fault);

 private:
  struct Armed {
    FaultKind kind;
    std::string operation;
    int times;
    int delayFrames;
  };
  std::vector<Armed> armed_;
};

}  // namespace kx::svc
