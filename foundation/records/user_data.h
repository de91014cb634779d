/*
 * Holds the player's balances, inventories by kind, page positions, stage records and quests as
 * plain public fields, with no checks of its own. The field list after the class drives both
 * saving and loading, so a new field must be added there too or it is compared but not stored. A
 * member missing from the stored text keeps the initial value given here.
 */
#pragma once
// The player record: everything the player owns and has reached.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/records/first_example.h"
#include "foundation/records/inven_item.h"
#include "foundation/records/main_quest.h"
#include "foundation/records/mecha_data.h"
#include "foundation/records/record_json.h"
#include "foundation/records/stage_data.h"
#include "foundation/records/stage_quest.h"

class UserData final {
 public:
  bool fillData = false;  // set by the start-up load once the record is complete
  MechaData assembleData;
  std::string accountName;
  // Starts at 1, as the page and difficulty fields do, so a save without it does not load as level
  // 0.
  std::int32_t level = 1;
  std::int32_t exp = 0;
  bool canFull = false;
  std::int32_t can = 0;
  std::int32_t maxCan = 0;
  // The balances from here to mileage are 64-bit; copying one into an int would lose amounts above
  // 2,147,483,647.
  std::int64_t gold = 0;  // nuts
  std::int64_t cash = 0;  // star candy
  std::int64_t mileage = 0;
  std::int32_t challengerToken = 0;
  std::int32_t maxChallengerToken = 0;
  std::int32_t purchaseTokenCount = 0;
  std::int64_t brandValue_KMD = 0;
  std::int64_t brandValue_IMT = 0;
  std::int64_t brandValue_288 = 0;
  std::int64_t brandValue_SVH = 0;
  std::int32_t attendanceCount = 0;
  bool needPackBuy = false;
  bool hurryPackBuy = false;
  bool stoneAdsView = false;
  bool canAdsview = false;
  std::vector<InvenItem> invenBodyItems;
  std::vector<InvenItem> invenWheelItems;
  std::vector<InvenItem> invenWeaponItems;
  std::vector<InvenItem> invenWeaponPartItems;
  std::vector<InvenItem> invenToolItems;
  std::vector<InvenItem> invenItems;
  std::vector<InvenItem> invenGeneralItems;
  std::int32_t nowChapterPage = 1;
  std::int32_t nowAdventurePage = 1;
  // The member's name is also its stored JSON name, so respelling it would make existing saves
  // fall back to 1.
  std::int32_t nowchapterDifficalty = 1;
  std::vector<StageData> stageDatas;
  std::vector<StageQuest> stageQuests;
  std::vector<StageQuest> chapterNormalQuests;
  std::vector<StageQuest> chapterHardQuests;
  MainQuest mainQuest;
  std::vector<std::string> collectionDatas;
  FirstExample firstExample;

  // Lists compare element by element, so the same entries in another order count as a different
  // record.
  bool operator==(const UserData&) const = default;
};

// The stored fields, in their stored order (to_json, from_json and AppendJsonText come from
// foundation/record_json.h).
KX_STRUCT(UserData, fillData, assembleData, accountName, level, exp, canFull, can, maxCan, gold,
          cash, mileage, challengerToken, maxChallengerToken, purchaseTokenCount, brandValue_KMD,
          brandValue_IMT, brandValue_288, brandValue_SVH, attendanceCount, needPackBuy,
          hurryPackBuy, stoneAdsView, canAdsview, invenBodyItems, invenWheelItems, invenWeaponItems,
          invenWeaponPartItems, invenToolItems, invenItems, invenGeneralItems, nowChapterPage,
          nowAdventurePage, nowchapterDifficalty, stageDatas, stageQuests, chapterNormalQuests,
          chapterHardQuests, mainQuest, collectionDatas, firstExample);
