#pragma once
// The player record: everything the player owns and has reached.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/json.h"
#include "foundation/first_example.h"
#include "foundation/inven_item.h"
#include "foundation/main_quest.h"
#include "foundation/mecha_data.h"
#include "foundation/stage_data.h"
#include "foundation/stage_quest.h"

class UserData final {
 public:
  bool fillData = false;  // set by the start-up load once the record is complete
  MechaData assembleData;
  std::string accountName;
  std::int32_t level = 1;
  std::int32_t exp = 0;
  bool canFull = false;
  std::int32_t can = 0;
  std::int32_t maxCan = 0;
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
  std::int32_t nowchapterDifficalty = 1;
  std::vector<StageData> stageDatas;
  std::vector<StageQuest> stageQuests;
  std::vector<StageQuest> chapterNormalQuests;
  std::vector<StageQuest> chapterHardQuests;
  MainQuest mainQuest;
  std::vector<std::string> collectionDatas;
  FirstExample firstExample;

  bool operator==(const UserData&) const = default;
};

/// The stored text form: one compact object, members in declaration order.
void to_json(kx::OrderedJson& j, const UserData& v);
/// Members by name; unknown ones ignored, missing or unfit ones left at their defaults.
void from_json(const kx::OrderedJson& j, UserData& v);
/// Appends the same text as Json::Dump of to_json, without building a document.
void AppendJsonText(std::string& out, const UserData& v);
