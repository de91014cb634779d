/*
 * Reuses the file's first line as the player's id if it is exactly 32 lower-case hex digits;
 * otherwise it draws 16 random bytes and saves them as the new id.
 */
#include "services/signin/local_identity.h"

#include <fstream>

#include "engine/io/atomic_file.h"
#include "services/signin/token_authority.h"

namespace kx::svc {

std::string LocalIdentity::LoadOrCreate(const std::filesystem::path& file) {
  {
    std::ifstream in(file);
    std::string id;
    if (in && std::getline(in, id) && id.size() == 32 &&
        id.find_first_not_of("0123456789abcdef") == std::string::npos)
      return id;
  }
  std::string id = TokenAuthority::RandomHex(16);
  WriteFileAtomically(file, id + "\n");
  return id;
}

}  // namespace kx::svc
