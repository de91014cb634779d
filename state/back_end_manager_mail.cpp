// BackEndManager: the admin mailbox, the probability-table map and the server draws.
#include <algorithm>
#include <string>

#include "engine/core/debug.h"
#include "foundation/tables/resource_manager.h"
#include "services/server_value.h"
#include "state/back_end_manager.h"

namespace {

using kx::svc::Reply;
using Json = BackEndManager::Json;

/// post[name][member] as text, where the member is named ("S", "N").
std::optional<std::string> Named(const Json& post, const char* name, const char* member) {
  // A column that is absent, not an object, without the asked member, or holding a member that is
  // not a JSON string gives nullopt. Numbers arrive as text too: {"N": "3"} read with "N" gives
  // "3", while {"N": 3} is refused.
  const Json* value = ServerValue::Column(post, name);
  if (value == nullptr || !value->is_object()) return std::nullopt;
  const auto it = value->find(member);
  if (it == value->end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

/// Reads one post in the order of its fields; the first value that cannot be read ends the
/// reading, leaving the later fields empty and the reward out.
void ReadPost(const Json& post, ReceivePostInfo& info) {
  // The date doubles as the post's id, the value ReceiveAdminPostV2 later sends back. Without it
  // the entry keeps an empty id, which that method turns away.
  const auto inDate = Named(post, "inDate", "S");
  if (!inDate) return;
  info.id = *inDate;
  const auto title = Named(post, "title", "S");
  if (!title) return;
  info.title = *title;
  info.onDate = *inDate;
  // Example: a post with a title but no readable expirationDate keeps its id, title and onDate,
  // while validateDate, inDesc and the reward list stay empty.
  const auto expiry = Named(post, "expirationDate", "S");
  if (!expiry) return;
  info.validateDate = *expiry;
  const auto content = Named(post, "content", "S");
  if (!content) return;
  info.inDesc = *content;

  // The reward is filled in a local and pushed only at the very end, so a return halfway never
  // leaves a partial reward in the list.
  PostRewardItem reward;
  const Json* item = ServerValue::Inner(ServerValue::Column(post, "item"));
  if (item == nullptr || !item->is_object()) return;
  const auto code = ServerValue::Text(*item, "ItemCode");
  if (!code) return;
  reward.itemCode = *code;
  const auto countText = Named(post, "itemCount", "N");
  const auto count = countText ? ServerValue::ParseInt64(*countText) : std::nullopt;
  // The range is checked while the count is still 64 bits wide. A count of 3000000000 would not
  // fit the cast below and would come out as a different number. Zero and negative counts pass
  // here and are dropped later by IsGrantableReward.
  if (!count || *count < INT32_MIN || *count > INT32_MAX) return;
  reward.itemCount = static_cast<std::int32_t>(*count);
  // The order fixes the slot of each language in itemName: 0 KOR, 1 ENG, 2 JAP, 3 RUS. One
  // unreadable name drops the whole reward.
  const char* names[4] = {"itemName_KOR", "itemName_ENG", "itemName_JAP", "itemName_RUS"};
  for (int i = 0; i < 4; ++i) {
    const auto name = ServerValue::Text(*item, names[i]);
    if (!name) return;
    reward.itemName[i] = *name;
  }
  info.rewardItemList.push_back(reward);
}

}  // namespace

// --- mail -----------------------------------------------------------------------------------

void BackEndManager::GetPostListV2() {
  kx::svc::GameServer* server = Server();
  if (server == nullptr) return;
  // The reply is handled in a callback, so the object is held through a handle and tested again
  // there before it is used.
  kx::Ref<BackEndManager> self(this);
  server->Mail().GetPostList([self](const Reply& reply) {
    reply.Log("GetPostList");
    BackEndManager* bm = self.Get();
    // A failed fetch keeps the list of the last good one.
    if (bm != nullptr && reply.IsSuccess()) bm->SavePosts(reply);
  });
}

// Replaces the whole list. A good reply without admin posts therefore leaves it empty, which is
// why the caller must pass successful replies only.
void BackEndManager::SavePosts(const Reply& post) {
  receivePostInfos_Admin.clear();
  const Json* list = ServerValue::Column(post.Body(), "fromAdmin");
  if (list == nullptr || !list->is_array() || list->empty()) {
    kx::Debug::Log("there is no post from admin");
    return;
  }
  for (const Json& entry : *list) {
    ReceivePostInfo info;
    ReadPost(entry, info);
    // A reward the item tables do not know would grant nothing sensible, or something the
    // game never made: it is not offered.
    std::erase_if(info.rewardItemList, [this, &info](const PostRewardItem& reward) {
      // The check needs the item tables: while Tables() gives null, every reward is left out,
      // though the post itself stays in the list with its text.
      if (IsGrantableReward(reward)) return false;
      kx::Debug::LogWarning("Post " + info.id + ": reward \"" + reward.itemCode + "\" x" +
                            std::to_string(reward.itemCount) + " is not a known item; left out");
      return true;
    });
    receivePostInfos_Admin.push_back(std::move(info));
  }
}

// True means that this very call took the post. When the server answers that it was taken before
// or is gone, the entry leaves the list as well, but the result is false. Other failures keep the
// entry, so it can be tried again.
bool BackEndManager::ReceiveAdminPostV2(const std::string& id) {
  kx::svc::GameServer* server = Server();
  if (server == nullptr || id.empty()) return false;
  const Reply reply = server->Mail().ReceivePost(id);
  const bool confirmed = reply.IsSuccess();
  if (!confirmed) reply.Log("ReceiveAdminPostV2", kx::Debug::Level::Warning);
  if (confirmed || reply.StatusCode() == kx::svc::status::kConflict ||
      reply.StatusCode() == kx::svc::status::kNoRow) {
    // Taken now or before (or gone): it can be taken no more.
    std::erase_if(receivePostInfos_Admin, [&id](const ReceivePostInfo& p) { return p.id == id; });
  }
  return confirmed;
}

void BackEndManager::ReceiveAdminPostAllV2() {
  if (kx::svc::GameServer* server = Server()) server->Mail().ReceiveAllPosts();
}

bool BackEndManager::IsGrantableReward(const PostRewardItem& reward) const {
  const ResourceManager* rss = Tables();
  return rss != nullptr && reward.itemCount >= 1 && IsGrantableCode(*rss, reward.itemCode);
}

bool BackEndManager::IsGrantableCode(const ResourceManager& rss, const std::string& code) {
  // The kind is the text before the first underscore, so "WP_1" gives "WP". Without an underscore
  // find returns npos and the whole code becomes the kind. The lookup then uses the full code, so
  // a known prefix alone is not enough.
  const std::string kind = code.substr(0, code.find('_'));
  if (kind == "WP") return rss.weaponInfo.dicWeaponList.contains(code);
  if (kind == "WH") return rss.wheelInfo.dicWheelList.contains(code);
  if (kind == "BD") return rss.bodyInfo.dicBodyList.contains(code);
  if (kind == "TO") return rss.toolInfo.dicToolList.contains(code);
  if (kind == "IT") return rss.itemDataInfo.dicItemDataList.contains(code);
  return false;
}

// --- probability tables and draws -------------------------------------------------------------

void BackEndManager::GetGachaTableList() {
  kx::svc::GameServer* server = Server();
  if (server == nullptr) return;
  const Reply reply =
      WithRetries("GetGachaTableList", [server] { return server->Probability().GetCardList(); });
  // AddGachaTableList empties the map before filling it, so it is called only on success; after a
  // failed fetch the earlier map stays in use.
  if (reply.IsSuccess()) AddGachaTableList(reply);
}

void BackEndManager::AddGachaTableList(const Reply& bro) {
  dicGachaTable.clear();
  const Json* rows = ServerValue::Column(bro.Body(), "rows");
  if (rows == nullptr || !rows->is_array()) return;
  for (const Json& card : *rows) {
    const auto fileId = Named(card, "selectedProbabilityFileId", "N");
    const auto name = Named(card, "probabilityName", "S");
    // A card left out here has no entry, so asking for its name ends in the error path of
    // GetDicGachaTable. Of two cards with the same name the later one wins.
    if (!fileId || !name || *fileId == "0") continue;
    dicGachaTable[*name] = *fileId;
  }
}

std::string BackEndManager::GetDicGachaTable(const std::string& name) const {
  const auto it = dicGachaTable.find(name);
  if (it != dicGachaTable.end()) return it->second;
  kx::Debug::LogError("GetDicGachaTable: no probability table \"" + name + "\"");
  // The empty result is refused by GetProbablityGachaItem as a field, so an unknown name ends as a
  // failed draw without a request to the server.
  return {};
}

bool BackEndManager::GetProbablityGachaItem(const std::string& field, int count) {
  // The flag stays set after a successful draw until ReadyToGacha is called, so a second draw
  // cannot overwrite codes that are still to be collected. A refused call changes nothing of the
  // running draw.
  if (isGachaProcessing) return false;
  waitingCount = count;
  gachaList.clear();
  isGachaProcessing = true;
  isGachaListReady = false;
  isGachaFailed = false;

  bool ok = false;
  kx::svc::GameServer* server = Server();
  if (server != nullptr && !field.empty() && count >= 1) {
    if (count == 1) {
      const Reply reply = server->Probability().Draw(field);
      const Json* element = ServerValue::Column(reply.Body(), "element");
      const auto code = element != nullptr ? Named(*element, "itemcode", "S") : std::nullopt;
      // Both are needed: a successful reply without a readable item code still counts as a failed
      // draw.
      if (reply.IsSuccess() && code) {
        gachaList.push_back(*code);
        ok = true;
      } else {
        reply.Log("GetProbablityGachaItem", kx::Debug::Level::Error);
      }
    } else {
      ok = true;
      // Full tens go first, then the remainder: 25 is asked as 10, 10 and 5, and 7 skips the loop
      // and is asked once. The first failed batch stops the loop.
      for (int i = 0; ok && i < count / 10; ++i) ok = GetProbablityGachaItemMulti(field, 10);
      if (ok) ok = GetProbablityGachaItemMulti(field, count % 10);
    }
  }
  // Anything short of every code is a failed draw: the caller is told at once, not left waiting
  // for a list that will never fill, and charges nothing.
  if (!ok || static_cast<int>(gachaList.size()) != count) {
    // This is also reached when each request succeeded but the codes fall short, such as 24 codes
    // for a draw of 25. Codes already gathered are dropped and the processing flag is released, so
    // a new draw can start without ReadyToGacha.
    kx::Debug::LogError("GetProbablityGachaItem: the draw of " + std::to_string(count) +
                        " from \"" + field + "\" failed");
    gachaList.clear();
    isGachaProcessing = false;
    isGachaFailed = true;
    return false;
  }
  return true;
}

bool BackEndManager::GetProbablityGachaItemMulti(const std::string& field, int count) {
  kx::svc::GameServer* server = Server();
  if (server == nullptr) return false;
  const Reply reply = server->Probability().DrawMany(field, count);
  const Json* elements = ServerValue::Column(reply.Body(), "elements");
  if (!reply.IsSuccess() || elements == nullptr || !elements->is_array()) {
    reply.Log("GetProbablityGachaItemMulti", kx::Debug::Level::Error);
    return false;
  }
  // Codes are gathered apart first, so one unreadable element rejects its batch before anything of
  // it reaches gachaList.
  std::vector<std::string> codes;
  for (const Json& element : *elements) {
    const auto code = Named(element, "itemcode", "S");
    if (!code) return false;
    codes.push_back(*code);
  }
  gachaList.insert(gachaList.end(), codes.begin(), codes.end());
  return true;
}

// Call this once the codes have been taken, because it empties the list. isGachaListReady is left
// as it is and is reset by the next draw.
void BackEndManager::ReadyToGacha() {
  isGachaProcessing = false;
  gachaList.clear();
}

void BackEndManager::FixedUpdate() {
  // The failed flag matters for a count of 0: the draw is refused, and the empty list would
  // otherwise match a waitingCount of 0 and be reported as ready.
  if (!isGachaListReady && !isGachaFailed && static_cast<int>(gachaList.size()) == waitingCount)
    isGachaListReady = true;
}
