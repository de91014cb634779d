/*
 * Lists the server's admin mails as rows, shows the chosen one and pays out its rewards. OpenPage
 * adds rows through AddPostItem and chooses one through PostClick, while GetPost and GetAllPost
 * send each mail through Receive and act on its three outcomes. The methods share dicItems and
 * currentSelectPost: granting reads the row, so DropRow must come after it. Rows stay in dicItems
 * between openings, and just the mails without a row are added.
 */
#include "lobby/post_page.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/object.h"
#include "engine/ui/persistent_call.h"
#include "foundation/boot/core.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/item_display.h"
#include "lobby/lobby_ui.h"
#include "lobby/page_slide.h"
#include "stage_ui/name_parts.h"
#include "state/back_end_manager.h"
#include "state/state_manager.h"

KX_COMPONENT(PostPage, key, canvasGroup, checkMaker, objMainLobby, objPostItem, contentsLayout,
             uiTitle, uiDesc, rewardItem, rewardItemCount, rewardItemImage, objContents, objNotice);

KX_UI_METHOD(PostPage, GetPost);
KX_UI_METHOD(PostPage, GetAllPost);

kx::Ref<PostPage> PostPage::instance;

using lobby_slide::SetShown;

namespace {

// One null test at the caller covers both a missing manager and a missing login.
BackEndManager* LoggedInServer() {
  BackEndManager* server = Core::BM();
  return server != nullptr && server->bmLogIn ? server : nullptr;
}

bool Listed(const BackEndManager& bm, const std::string& id) {
  return std::any_of(bm.receivePostInfos_Admin.begin(), bm.receivePostInfos_Admin.end(),
                     [&id](const ReceivePostInfo& p) { return p.id == id; });
}

/// The whole part of an item-table amount, as a card shows it.
std::string WholeAmount(float value) {
  // The fraction is cut off, not rounded: 1500.9 is shown as 1500.
  return std::to_string(static_cast<std::int64_t>(std::trunc(static_cast<double>(value))));
}

}  // namespace

void PostPage::Awake() {
  // A second page leaves the first one registered; the reference is taken over only when it is
  // empty.
  if (!instance) instance = this;
  PageSetUp();
  dicItems.clear();
  ShowContents(false);
  ShowNotice(false);
}

void PostPage::OpenPage() {
  SetShown(objMainLobby, true);
  ShowNotice(false);
  const BackEndManager* bm = LoggedInServer();
  if (bm == nullptr || bm->receivePostInfos_Admin.empty()) {
    ShowContents(false);
    return;
  }
  ShowContents(true);
  // A copy: the list may be rebuilt while rows are made.
  const std::vector<ReceivePostInfo> posts = bm->receivePostInfos_Admin;
  for (const ReceivePostInfo& post : posts) AddPostItem(post);
  PostClick(posts.front().id);
}

void PostPage::AddPostItem(const ReceivePostInfo& postInfo) {
  if (dicItems.contains(postInfo.id) || !objPostItem || !contentsLayout) return;
  kx::GameObject* obj = kx::Object::Instantiate(objPostItem.Get(), contentsLayout->transform());
  GamePostItem* row = obj != nullptr ? obj->GetComponent<GamePostItem>() : nullptr;
  if (row == nullptr) {
    kx::Debug::LogError("PostPage: the row template has no GamePostItem");
    // The copy is not in dicItems yet, so DropRow could never remove it later.
    if (obj != nullptr) kx::Object::Destroy(obj);
    return;
  }
  // The counter never goes back when rows are dropped: after Post_0 and Post_1 the next row is
  // Post_2 even if both are gone.
  obj->SetName("Post_" + std::to_string(rowsMade_++));
  obj->SetActive(true);
  row->SetPostItem(postInfo);
  if (row->uiBtn) {
    kx::Ref<PostPage> self(this);
    const std::string id = row->id;
    // Captures the mail id instead of the row, and PostClick looks it up again, so a press for a
    // row already dropped finds nothing and is ignored.
    row->uiBtn->onClick.AddListener([self, id] {
      if (PostPage* page = self.Get()) page->PostClick(id);
    });
  }
  dicItems[row->id] = row;
}

void PostPage::PostClick(std::string id) {
  const auto found = dicItems.find(id);
  if (found == dicItems.end() || !found->second) return;
  GamePostItem* row = found->second.Get();
  currentSelectPost = row;
  if (uiTitle) uiTitle->text = row->title;
  if (uiDesc) uiDesc->text = row->desc;
  for (auto& [other, item] : dicItems)
    if (item) item->SetSelectMark(false);
  row->SetSelectMark(true);
  ShowNotice(false);
  ShowContents(true);
  // Hides the cards of the mail chosen before; otherwise a mail with one reward would still show
  // the second card of a mail with two.
  for (const auto& card : rewardItem) SetShown(card, false);

  const ResourceManager* rss = Core::RSS();
  // A card is usable only if it has its object, count text and picture, so the shortest list sets
  // the limit: sizes 4, 4 and 3 give three cards.
  const std::size_t cards =
      std::min({rewardItem.size(), rewardItemCount.size(), rewardItemImage.size()});
  for (std::size_t j = 0; j < row->rewardItemList.size(); ++j) {
    if (j >= cards) {
      kx::Debug::LogWarning("PostPage: mail " + row->id + " has more rewards than cards");
      break;
    }
    const PostRewardItem& reward = row->rewardItemList[j];
    SetShown(rewardItem[j], true);
    const std::string kind = stage_ui::NamePart(reward.itemCode, 0);
    const bool known = kind == "WP" || kind == "WH" || kind == "BD" || kind == "IT" || kind == "TO";
    if (!known || rss == nullptr) continue;  // the card keeps its picture and count
    kx::Text* count = rewardItemCount[j].Get();
    if (kind == "IT") {
      // An item grants its own amount, whatever the mail's count says.
      const ItemData* data = rss->GetItemData(reward.itemCode);
      if (count != nullptr && data != nullptr) count->text = WholeAmount(data->value);
    } else if (count != nullptr) {
      count->text = std::to_string(reward.itemCount);
    }
    // A tool reward with a count below 1 grants nothing in GrantRewards, so its card's picture is
    // left alone.
    if (kind == "TO" && reward.itemCount < 1) continue;
    const auto name = lobby::ItemPictureName(*rss, reward.itemCode);
    if (kx::Image* picture = rewardItemImage[j].Get(); picture != nullptr && name) {
      const auto sprite = rss->GetUIImage(*name);
      // A picture name without a sprite empties the picture, whereas a code without a picture name
      // leaves the old one in place.
      picture->sprite = sprite ? sprite->path : std::string();
    }
  }
}

PostPage::Receipt PostPage::Receive(BackEndManager& bm, const std::string& id) {
  if (bm.ReceiveAdminPostV2(id)) return Receipt::Confirmed;
  // The client's list drops a mail once the server calls it taken or gone, and a later fetch
  // leaves out one taken elsewhere or expired; a failed call leaves a listed mail to be tried
  // again.
  const bool gone = !Listed(bm, id);
  kx::Debug::LogWarning("PostPage: the receipt of mail " + id + " was not confirmed" +
                        (gone ? " (already taken or gone); nothing granted" : "; nothing granted"));
  return gone ? Receipt::Gone : Receipt::Failed;
}

void PostPage::GetPost() {
  if (dicItems.empty()) return;
  BackEndManager* bm = LoggedInServer();
  GamePostItem* row = currentSelectPost.Get();
  if (bm == nullptr || row == nullptr) return;
  // Copied because the id is still needed by DropRow, which destroys the row that holds the
  // original.
  const std::string id = row->id;
  const Receipt receipt = Receive(*bm, id);
  ShowNotice(receipt != Receipt::Confirmed);
  if (receipt == Receipt::Failed) return;  // the row stays chosen, to be tried again
  if (receipt == Receipt::Confirmed) {
    // Reads currentSelectPost, so the grant has to come before the selection is emptied and the
    // row dropped below.
    GetPostRewardItem();
    RefreshMoney();
  }
  DropRow(id);
  currentSelectPost = nullptr;
  ShowContents(false);
}

// Nothing marks the row as paid, so each call grants again; it must run once per confirmed
// receipt.
void PostPage::GetPostRewardItem() {
  if (LoggedInServer() == nullptr) return;
  if (const GamePostItem* row = currentSelectPost.Get()) GrantRewards(*row);
}

void PostPage::GetAllPost() {
  // The selection only decides whether the button works; the loop below goes through all rows,
  // chosen or not.
  if (dicItems.empty() || !currentSelectPost) return;
  BackEndManager* bm = LoggedInServer();
  if (bm == nullptr) return;
  std::vector<std::string> taken;
  bool granted = false;
  bool refused = false;
  // If the first mail is confirmed, the second fails and the third is gone, the first is granted,
  // the first and third rows leave, the second stays, and the notice is shown.
  for (const auto& [id, row] : dicItems) {
    if (!row) continue;
    const Receipt receipt = Receive(*bm, id);
    if (receipt == Receipt::Failed) {
      refused = true;
      continue;
    }
    if (receipt == Receipt::Confirmed) {
      GrantRewards(*row);
      granted = true;
    } else {
      refused = true;
    }
    taken.push_back(id);
  }
  // Rows are dropped after the loop because erasing from dicItems inside it would invalidate the
  // iterator the loop stands on.
  for (const std::string& id : taken) DropRow(id);
  currentSelectPost = nullptr;
  ShowContents(false);
  ShowNotice(refused);
  // The money bar is brought up to date once for all grants, and not at all when no mail was
  // confirmed.
  if (granted) RefreshMoney();
}

// The kind, part 0 of the item code, decides how the count is used. WP, WH and BD pass it to a
// single call with one new id, IT passes 1 instead, and TO makes one call with its own new id per
// unit. A count of 3 therefore means one AddWheelItem call but three AddToolItem calls. Other
// kinds are skipped.
void PostPage::GrantRewards(const GamePostItem& row) {
  StateManager* state = Core::STATE();
  const ResourceManager* rss = Core::RSS();
  if (state == nullptr || rss == nullptr) return;
  for (const PostRewardItem& reward : row.rewardItemList) {
    const std::string& code = reward.itemCode;
    const std::string kind = stage_ui::NamePart(code, 0);
    if (kind == "WP") {
      state->AddWeaponItemPart(code, state->NewItemId(), rss->GetStartLevel(code),
                               reward.itemCount);
    } else if (kind == "WH") {
      state->AddWheelItem(code, state->NewItemId(), reward.itemCount);
    } else if (kind == "BD") {
      state->AddBodyItem(code, state->NewItemId(), reward.itemCount);
    } else if (kind == "IT") {
      state->AddItem(code, state->NewItemId(), 1);
    } else if (kind == "TO") {
      // One tool per count, as the card shows.
      for (std::int32_t i = 0; i < reward.itemCount; ++i)
        state->AddToolItem(code, state->NewItemId());
    }
  }
}

void PostPage::ShowContents(bool shown) {
  for (const auto& obj : objContents) SetShown(obj, shown);
}

void PostPage::ShowNotice(bool shown) {
  SetShown(objNotice, shown);
}

void PostPage::DropRow(const std::string& id) {
  const auto found = dicItems.find(id);
  if (found == dicItems.end()) return;
  // Destroyed before the erase, since the map entry is the reference through which the row's
  // object is reached. The whole object goes, not just its GamePostItem.
  if (found->second) kx::Object::Destroy(found->second->gameObject());
  dicItems.erase(found);
}

void PostPage::RefreshMoney() {
  if (LobbyUI* lobby = LobbyUI::instance.Get()) {
    lobby->UpdateNut();
    lobby->UpdateStar();
  }
}
