// The gacha draw of the shop page: the press, the server and the local routine, the grant of each
// drawn code and the end step.
//
// Every check comes before anything is charged: the price, the pool (the server's table id, or a
// non-empty local list), and in server mode the reply (exactly the count asked, every code
// grantable) within kGachaReplyTimeout. A server draw counts a general draw's summons and takes a
// paid tool one-draw's price before the server is asked; when the server then fails, both are
// given back, and the player sees the draw-failed warning.

#include <optional>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "foundation/boot/core.h"
#include "foundation/boot/game_engine.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/lobby_ui.h"
#include "lobby/tutorial_routine.h"
#include "lobby/warning_pop.h"
#include "shop/gacha_draws.h"
#include "shop/gacha_reaction.h"
#include "shop/shop_item.h"
#include "shop/shop_page.h"
#include "state/back_end_manager.h"
#include "state/e_table_name.h"
#include "state/state_manager.h"

using shop::DrawPrice;
using shop::GachaDraw;

namespace {

constexpr int kDrawnPieces = 30;

void Warn(EWarningType type) {
  if (WarningPop* pop = WarningPop::instance.Get()) pop->OpenWarningPop(type);
}

/// The index in invenItems of the ticket stack that pays `draw`; -1 when star candy or nuts pay.
int TicketStack(const UserData& user, const GachaDraw& draw) {
  if (draw.price == DrawPrice::Nut) return -1;
  int stack = -1;
  for (std::size_t i = 0; i < user.invenItems.size(); ++i) {
    if (user.invenItems[i].itemcode == draw.ticket) {
      stack = static_cast<int>(i);
      break;
    }
  }
  if (stack >= 0 && draw.Eleven() && user.invenItems[stack].value < draw.Tickets()) return -1;
  return stack;
}

/// The first tool one-draw of a player whose draws have never ended costs nothing.
bool IsFreeDraw(const UserData& user, const GachaDraw& draw) {
  return draw.type == 4 && !user.firstExample.firstToolGacha;
}

/// Whether the player can pay `draw` (from the ticket stack `stack`, or in star candy or nuts);
/// otherwise the shortage's warning is shown.
bool CanPay(const UserData& user, const GachaDraw& draw, int stack) {
  if (IsFreeDraw(user, draw)) return true;
  if (draw.price == DrawPrice::Nut) {
    if (user.gold >= draw.Cost()) return true;
    Warn(EWarningType::Nut);
    return false;
  }
  if (stack >= 0 || user.cash >= draw.Cost()) return true;
  Warn(EWarningType::StarCandy);
  return false;
}

/// What one payment took, so that it can be given back.
struct Payment {
  /// The ticket stack as it was before (id 0: no ticket paid) and its place in the list.
  InvenItem stack;
  std::size_t index = 0;
  bool stackRemoved = false;
  int star = 0;
  int nut = 0;
};

/// Takes the price of `draw`: from the ticket stack with id `stackId` (0: none), or star candy,
/// or nuts.
Payment Pay(StateManager& state, const GachaDraw& draw, std::int64_t stackId) {
  UserData& user = state.user;
  Payment paid;
  if (stackId != 0) {
    for (std::size_t i = 0; i < user.invenItems.size(); ++i) {
      InvenItem& item = user.invenItems[i];
      if (item.id != stackId) continue;
      paid.stack = item;
      paid.index = i;
      item.value -= draw.Tickets();
      if (item.value < 1) {
        paid.stackRemoved = true;
        state.RemoveItem(stackId);
      } else {
        state.PushItem(ETableName::Item_table, item, false);
      }
      return paid;
    }
  }
  if (draw.price == DrawPrice::Nut) {
    paid.nut = draw.Cost();
    user.gold -= paid.nut;
    state.AddSpendNutCount(paid.nut);
  } else {
    paid.star = draw.Cost();
    state.SpendStar(paid.star);
    state.AddSpendStarCount(paid.star);
  }
  return paid;
}

/// Gives back what Pay took, with its rows (the quest counters are restored by the caller).
void Refund(StateManager& state, const Payment& paid) {
  UserData& user = state.user;
  if (paid.stack.id != 0) {
    if (paid.stackRemoved) {
      const std::size_t at = std::min(paid.index, user.invenItems.size());
      user.invenItems.insert(user.invenItems.begin() + static_cast<std::ptrdiff_t>(at), paid.stack);
      state.PushItem(ETableName::Item_table, paid.stack, true);
    } else {
      for (InvenItem& item : user.invenItems) {
        if (item.id != paid.stack.id) continue;
        item.value = paid.stack.value;
        state.PushItem(ETableName::Item_table, item, false);
      }
    }
    return;
  }
  if (paid.star != 0) {
    user.cash += paid.star;
    state.PushAsset();
  }
  if (paid.nut != 0) {
    user.gold += paid.nut;
    state.PushAsset();
  }
}

bool ReplyIsGrantable(const ResourceManager& rss, const std::vector<std::string>& codes,
                      int count) {
  if (static_cast<int>(codes.size()) != count) {
    kx::Debug::LogError("Gacha: the server gave " + std::to_string(codes.size()) + " codes for " +
                        std::to_string(count));
    return false;
  }
  for (const std::string& code : codes) {
    if (shop::IsDrawableCode(rss, code)) continue;
    kx::Debug::LogError("Gacha: drawn code \"" + code + "\" cannot be granted");
    return false;
  }
  return true;
}

std::int64_t StackId(const UserData& user, int stack) {
  return stack >= 0 ? user.invenItems[stack].id : 0;
}

}  // namespace

ETutoResult ShopPage::Click_Gacha(int type) {
  if (gachaCheck) return ETutoResult::Busy;
  if (shop::FindGachaDraw(type) == nullptr) {
    kx::Debug::Log("Click_Gacha: " + std::to_string(type) + " is no draw type");
    return ETutoResult::Refused;
  }
  gachaCheck = true;
  const GameEngine* engine = GameEngine::instance.Get();
  if (engine != nullptr && engine->linkDataBase)
    StartRoutine(GachaRoutine(type));
  else
    StartRoutine(GachaRoutine_NoServer(type));
  // The routine runs to its first wait now: a draw refused (unaffordable, no pool) has ended.
  return gachaCheck ? ETutoResult::Done : ETutoResult::Refused;
}

kx::Routine ShopPage::GachaRoutine(int type) {
  const GachaDraw* draw = shop::FindGachaDraw(type);
  StateManager* state = Core::STATE();
  BackEndManager* bm = Core::BM();
  const ResourceManager* rss = Core::RSS();
  // The ticket lookup and the price check come before anything else.
  const int stack = draw != nullptr && state != nullptr ? TicketStack(state->user, *draw) : -1;
  if (draw == nullptr || state == nullptr || bm == nullptr || rss == nullptr ||
      !CanPay(state->user, *draw, stack)) {
    gachaCheck = false;
    co_return;
  }
  UserData& user = state->user;
  const bool free = IsFreeDraw(user, *draw);
  const std::string field = bm->GetDicGachaTable(draw->pool);
  if (field.empty()) {
    gachaCheck = false;
    Warn(EWarningType::GachaFailed);
    co_return;
  }
  const std::int64_t stackId = StackId(user, stack);
  const MainQuest counters = user.mainQuest;
  if (type == 1 || type == 2) state->AddSummonsCount(draw->cards);
  std::optional<Payment> early;
  if (type == 4 && !free) early = Pay(*state, *draw, stackId);

  bool ok = bm->GetProbablityGachaItem(field, draw->cards);
  if (ok) {
    const float asked = kx::Time::unscaledTime();
    co_await kx::WaitUntil{[bm, asked] {
      return bm->isGachaListReady || bm->isGachaFailed ||
             kx::Time::unscaledTime() - asked >= kGachaReplyTimeout;
    }};
    ok = bm->isGachaListReady && !bm->isGachaFailed;
    if (!ok) kx::Debug::LogError("Gacha: no reply from the server");
  }
  if (ok) ok = ReplyIsGrantable(*rss, bm->gachaList, draw->cards);
  if (!ok) {
    bm->ReadyToGacha();
    if (early) Refund(*state, *early);
    user.mainQuest = counters;
    gachaCheck = false;
    Warn(EWarningType::GachaFailed);
    co_return;
  }

  const std::vector<std::string> codes = bm->gachaList;
  ShowAndGrant(codes);
  if (!free && type != 4) Pay(*state, *draw, stackId);
  PresentDraw(draw->price == DrawPrice::Nut, draw->Eleven());
  state->PushAsset();
  co_await kx::NextFrame{};  // the result shows for at least one frame
  co_await kx::WaitUntil{[this] { return DrawClosed(); }};
  bm->ReadyToGacha();
  gachaCheck = false;
  co_await kx::NextFrame{};
  EndDraw();
}

kx::Routine ShopPage::GachaRoutine_NoServer(int type) {
  const GachaDraw* draw = shop::FindGachaDraw(type);
  StateManager* state = Core::STATE();
  const ResourceManager* rss = Core::RSS();
  // The ticket lookup and the price check come before anything else.
  const int stack = draw != nullptr && state != nullptr ? TicketStack(state->user, *draw) : -1;
  if (draw == nullptr || state == nullptr || rss == nullptr || !CanPay(state->user, *draw, stack)) {
    gachaCheck = false;
    co_return;
  }
  UserData& user = state->user;
  const bool free = IsFreeDraw(user, *draw);
  const GachaRateInfo::Pool* pool = rss->gachaRateInfo.GetPool(draw->gachaType);
  std::vector<std::string> codes;
  if (pool != nullptr && !pool->empty()) {
    for (int i = 0; i < draw->cards; ++i)
      codes.push_back((*pool)[kx::Random::Range(0, static_cast<int>(pool->size()))].itemCode);
  } else {
    kx::Debug::LogError(std::string("Gacha: the local list of ") + draw->pool + " is empty");
  }
  // The picks are checked before anything is paid, as a server reply is.
  if (codes.empty() || !ReplyIsGrantable(*rss, codes, draw->cards)) {
    gachaCheck = false;
    Warn(EWarningType::GachaFailed);
    co_return;
  }
  const std::int64_t stackId = StackId(user, stack);
  if (!free) Pay(*state, *draw, stackId);
  ShowAndGrant(codes);
  PresentDraw(draw->price == DrawPrice::Nut, draw->Eleven());
  co_await kx::NextFrame{};  // the result shows for at least one frame
  co_await kx::WaitUntil{[this] { return DrawClosed(); }};
  gachaCheck = false;
  co_await kx::NextFrame{};
  EndDraw();
}

void ShopPage::ItemCodeCheck(std::string itemCode) {
  StateManager* state = Core::STATE();
  const ResourceManager* rss = Core::RSS();
  if (state == nullptr || rss == nullptr) return;
  const std::string kind = itemCode.substr(0, itemCode.find('_'));
  const std::int64_t id = state->NewItemId();
  if (kind == "WP") {
    state->AddWeaponItemPart(itemCode, id, rss->startLevelDataInfo.GetStarLevel(itemCode),
                             kDrawnPieces);
  } else if (kind == "BD") {
    state->AddBodyItem(itemCode, id, kDrawnPieces);
  } else if (kind == "WH") {
    state->AddWheelItem(itemCode, id, kDrawnPieces);
  } else if (kind == "TO") {
    state->AddToolItem(itemCode, id);
  } else {
    state->AddGeneralItem(itemCode, id, kDrawnPieces);
  }
}

void ShopPage::TutorialGachaEndHook() {
  if (TutorialRoutine* overlay = TutorialRoutine::Current().Get()) overlay->GachaEndRoutine();
}

void ShopPage::ShowAndGrant(const std::vector<std::string>& codes) {
  GachaReaction* reaction = gachaReaction.Get();
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (reaction != nullptr) {
      if (codes.size() == 1)
        reaction->CardDrawSingle(codes[i]);
      else
        reaction->CardDrawSequence(codes[i], static_cast<int>(i));
    }
    ItemCodeCheck(codes[i]);
  }
}

void ShopPage::PresentDraw(bool nut, bool eleven) {
  if (GachaReaction* reaction = gachaReaction.Get()) {
    reaction->gameObject()->SetActive(true);
    reaction->SetDrawSequence(eleven);
    reaction->StartGachaAction();
  }
  if (LobbyUI* lobby = LobbyUI::instance.Get()) {
    if (nut)
      lobby->UpdateNut();
    else
      lobby->UpdateStar();
  }
}

bool ShopPage::DrawClosed() const {
  const GachaReaction* reaction = gachaReaction.Get();
  return reaction == nullptr || reaction->checkEnd;
}

void ShopPage::EndDraw() {
  StateManager* state = Core::STATE();
  if (state != nullptr && !state->user.firstExample.firstToolGacha) {
    state->user.firstExample.firstToolGacha = true;
    state->PushUserState("firstToolGacha", true);
    TutorialGachaEndHook();
  }
  for (kx::Ref<CouponCheck>& check : couponChecks)
    if (check) check->SetGachCouponFrame();
}
