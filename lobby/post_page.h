#pragma once
// The mail page: the admin mails the game server holds for the player, one row each, and a
// detail panel with the selected mail's title, text and reward cards. Receive takes the
// selected mail, receive-all every listed one.
//
// Mail exists only while logged in to the game server; otherwise the page shows no mail and its
// buttons do nothing. The page reads BackEndManager::receivePostInfos_Admin as it is when the
// page opens (the lobby refreshes that list when the main page shows and when this page is
// left). A mail's rewards are granted only when the server confirms its receipt: a receipt the
// server does not confirm grants nothing and keeps the row (a short notice says so), unless
// the mail is no longer the player's (the server calls it taken or gone, or the last fetch no
// longer listed it): then the row leaves ungranted.

#include <map>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "lobby/game_post_item.h"
#include "lobby/lobby_page.h"
#include "state/receive_post_info.h"

class BackEndManager;

class PostPage final : public LobbyPage {
 public:
  /// The first page created; empty once it is destroyed.
  static kx::Ref<PostPage> instance;

  kx::Ref<kx::GameObject> objMainLobby;
  /// The row template (kept hidden; rows are its copies under contentsLayout).
  kx::Ref<kx::GameObject> objPostItem;
  kx::Ref<kx::GridLayoutGroup> contentsLayout;
  /// The rows by mail id.
  std::map<std::string, kx::Ref<GamePostItem>> dicItems;
  kx::Ref<kx::Text> uiTitle;
  kx::Ref<kx::Text> uiDesc;
  /// The detail panel's reward cards: card j has its object, count text and picture at j.
  std::vector<kx::Ref<kx::GameObject>> rewardItem;
  std::vector<kx::Ref<kx::Text>> rewardItemCount;
  std::vector<kx::Ref<kx::Image>> rewardItemImage;
  /// The objects of the detail panel.
  std::vector<kx::Ref<kx::GameObject>> objContents;
  /// The selected row; empty when none is (after a receive, until a row is chosen).
  kx::Ref<GamePostItem> currentSelectPost;
  /// The notice that a receipt was not confirmed; hidden again at the next choice or opening.
  kx::Ref<kx::GameObject> objNotice;

  /// Shows the page: the rows of mails not shown yet, the list's first mail chosen. Not logged
  /// in, or an empty list: the detail panel hidden.
  void OpenPage() override;
  /// Adds the row of `postInfo` unless a row with its id exists.
  void AddPostItem(const ReceivePostInfo& postInfo);
  /// Chooses the row `id` (nothing for an unknown id): the detail panel and its reward cards.
  void PostClick(std::string id);
  /// The receive button: the chosen mail.
  void GetPost();
  /// Grants the chosen row's rewards (logged in only). Callers grant only a confirmed receipt.
  void GetPostRewardItem();
  /// The receive-all button (logged in, with a row chosen): every row; the confirmed mails are
  /// granted and leave, the others stay.
  void GetAllPost();

 protected:
  /// The base set-up, no rows, the detail panel hidden.
  void Awake() override;

 private:
  enum class Receipt { Confirmed, Gone, Failed };
  /// Tells the server that mail `id` was taken and reads its answer.
  static Receipt Receive(BackEndManager& bm, const std::string& id);
  static void GrantRewards(const GamePostItem& row);
  void ShowContents(bool shown);
  void ShowNotice(bool shown);
  /// Removes row `id` (its object destroyed).
  void DropRow(const std::string& id);
  /// The money bar after grants.
  static void RefreshMoney();

  /// Rows made so far: row n is named "Post_n" (scripts tap rows by name).
  int rowsMade_ = 0;
};
