#pragma once
// The star bar of a chapter card or a weekday-dungeon difficulty panel: when it is first shown it
// counts the stars of its stages (marking every stage whose three quests are met as cleared),
// draws them as a label and a gauge, and offers three tier rewards, each claimed once by
// touching its icon. The counts are drawn again only when the lobby is loaded again.

#include <string>
#include <vector>

#include "engine/anim/material.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/records/stage_quest.h"

class ChapterStarReward final : public kx::Component {
 public:
  /// "Chapter" on a chapter card, "Stage" on a dungeon difficulty panel.
  std::string firstKey;
  /// The chapter number ("1" to "10") or the dungeon difficulty ("1" to "3").
  std::string middleKey;
  /// "earned / possible".
  kx::Ref<kx::Text> accumulateStar;
  /// The gauge; its horizontal scale is the earned share.
  kx::Ref<kx::GameObject> objFill;
  /// The tier icons 0 to 2; each carries the button that claims its tier.
  std::vector<kx::Ref<kx::Image>> images = std::vector<kx::Ref<kx::Image>>(3);
  /// The highlight of each claimable tier.
  std::vector<kx::Ref<kx::GameObject>> objParticles = std::vector<kx::Ref<kx::GameObject>>(3);
  /// The look of a claimed tier's icon.
  kx::Material blackMaterial;
  /// The player record's own stage rows of this bar (filled at the first display; the record's
  /// lists keep their size while the lobby lives).
  std::vector<StageQuest*> stageQuests;
  std::int32_t nowStarCount = 0;

  /// Claims tier `num` of a chapter bar: once, only when the tier is reached and its reward row
  /// exists; grants, saves and announces it in the star-reward pop-up.
  void GetRewardCheck(int num);
  /// Claims tier `num` of a dungeon bar: as above, without the pop-up and the save (the next
  /// save point writes it).
  void GetRewardCheck_DayOfWeek(int num);
  /// Draws the tiers of a chapter (needs 10, 20, 30 stars) / of a dungeon difficulty (5, 10, 15).
  void StarRewardSync();
  void StarRewardSync_DayOfWeek();

  /// The star need of tier `num` on a chapter bar or a dungeon bar.
  static int TierNeed(bool chapter, int num);

 protected:
  /// The first display: count, draw and enable the tiers.
  void Start() override;

 private:
  /// Stars of the rows, marking complete rows cleared (and sending them while logged in).
  void CountStars();
  /// The shared drawing of StarRewardSync and StarRewardSync_DayOfWeek.
  void DrawTiers(bool chapter);
  /// The shared claim (steps before the pop-up and the save); true when the tier was granted.
  bool Claim(bool chapter, int num);
  void WriteLabel(std::int32_t stars) const;
  void SetTierButton(int num, bool enabled) const;
  void ShowEffect(int num, bool shown) const;
  void Darken(int num) const;
};
