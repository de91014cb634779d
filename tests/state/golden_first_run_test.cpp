// Golden files of a scripted first run: the three save files byte for byte and every server row
// the run wrote, in local-save mode and in server mode, on a pinned clock and a seeded random.
// Only the server's row ids ("inDate" texts, the account's among them) are normalised: they are
// the service's own to choose.
//
// After a deliberate change of a stored format, rewrite the files with KXM_WRITE_GOLDEN=1 and
// review the difference; never otherwise.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/io/app_paths.h"
#include "foundation/saves/save_load_data.h"
#include "services/game_server/table_schema.h"
#include "tests/state/back_end_fixture.h"
#include "tests/state/state_test_fixture.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

fs::path GoldenFolder(const std::string& run) {
  return fs::path(KXM_TEST_DATA_DIR) / "golden" / run;
}

bool Rewriting() {
  const char* v = std::getenv("KXM_WRITE_GOLDEN");
  return v != nullptr && std::string(v) == "1";
}

Bytes ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const Bytes& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

/// What a file holds, readably, for the failure message.
std::string Readable(const std::string& name, const Bytes& bytes) {
  if (name == SaveLoadData::timeFile.substr(1)) {
    const auto record = SaveLoadData::DecodeTimeRecord(bytes);
    return record ? "(a readable time record)" : "(not a time record)";
  }
  if (name.size() > 5 && name.substr(name.size() - 5) == ".json")
    return std::string(bytes.begin(), bytes.end());
  return SaveLoadData::DecodeEncryptedFile(bytes).value_or("(not decodable)");
}

/// Compares `bytes` with the golden file `run/name` (or writes it when rewriting).
void ExpectGolden(const std::string& run, const std::string& name, const Bytes& bytes) {
  SCOPED_TRACE(run + "/" + name);
  const fs::path golden = GoldenFolder(run) / name;
  if (Rewriting()) {
    WriteBytes(golden, bytes);
    return;
  }
  ASSERT_TRUE(fs::exists(golden)) << golden;
  const Bytes expected = ReadBytes(golden);
  EXPECT_TRUE(bytes == expected) << "stored bytes changed (" << bytes.size() << " bytes, golden "
                                 << expected.size() << ")\nnow:    " << Readable(name, bytes)
                                 << "\ngolden: " << Readable(name, expected);
}

void ExpectSaveFilesGolden(const std::string& run) {
  for (const std::string_view file :
       {SaveLoadData::dataFile, SaveLoadData::optionFile, SaveLoadData::timeFile}) {
    const fs::path path = SaveLoadData::PathOf(file);
    ASSERT_TRUE(fs::exists(path)) << path;
    ExpectGolden(run, std::string(file.substr(1)), ReadBytes(path));
  }
}

// --- local-save mode ----------------------------------------------------------------------------

using GoldenLocalRunTest = StateTest;

TEST_F(GoldenLocalRunTest, SaveFilesOfAScriptedFirstRunAreUnchanged) {
  ASSERT_TRUE(RunStartUpLoad());
  // A little play touching every kind of record the file holds.
  state->AddNut(12345);
  state->AddStar(20);
  state->SpendStar(3);
  state->AddUpstone_SVH(7);
  state->AddBodyItem("BD_IMT_01_001", state->NewItemId(), 2);
  state->AddWeaponItem("WP_IMT_001", state->NewItemId());
  state->AddItem("IT_GeneralGacha_003", state->NewItemId(), 1);
  state->AddStageData("Chapter_1_1", EStageDataType::Zone, 1, "");
  state->AddStageData("Prolog", EStageDataType::Dialogue, 0, "P1");
  state->user.mainQuest.dailyCount[0] = 1;
  state->AddEnemyKillCount(40);
  state->user.chapterNormalQuests[2].nowValue[1] = 4;
  state->user.firstExample.chapter1_Clear[2] = true;
  state->user.firstExample.lobby_Tuto3 = true;
  state->user.collectionDatas.push_back("COL_001");
  state->user.accountName = "Pilot \"one\"\n";
  state->SetTimeRecordCan(state->GetGameTime());
  ASSERT_TRUE(state->SaveUserData());
  state->userOption.bgmOn = false;
  state->userOption.joystickHold = true;
  state->userOption.currentLanguage = static_cast<EGameLanuage>(1);
  ASSERT_TRUE(SaveLoadData::SaveOptionData(state->userOption));
  ExpectSaveFilesGolden("local");

  // Read back and written again, the files do not change by a byte.
  Restart();
  ASSERT_TRUE(RunStartUpLoad());
  ASSERT_TRUE(state->SaveUserData());
  ASSERT_TRUE(SaveLoadData::SaveOptionData(state->userOption));
  ASSERT_TRUE(SaveLoadData::SaveTimeRecord(state->timeRecord));
  ExpectSaveFilesGolden("local");
}

// --- server mode --------------------------------------------------------------------------------

/// Every row of the player in every table, row ids replaced by "<id N>" in order of first sight
/// (so rows that name another row's id keep naming the same one).
class RowIdNames final {
 public:
  void Normalise(nlohmann::ordered_json& value) {
    if (value.is_object()) {
      for (auto& [key, member] : value.items()) {
        if ((key == "inDate" || key == "userIndate") && member.is_object() &&
            member.contains("S") && member["S"].is_string()) {
          member["S"] = Name(member["S"].get<std::string>());
        } else {
          Normalise(member);
        }
      }
    } else if (value.is_array()) {
      for (auto& element : value) Normalise(element);
    }
  }
  std::string Name(const std::string& id) {
    const auto [it, added] = names_.emplace(id, "<id " + std::to_string(names_.size()) + ">");
    return it->second;
  }

 private:
  std::map<std::string, std::string> names_;
};

class GoldenServerRunTest : public BackEndTest {
 protected:
  std::string DumpRows() {
    RowIdNames ids;
    ids.Name(bm->user_indate);  // the account comes first: "<id 0>"
    nlohmann::ordered_json all = nlohmann::ordered_json::object();
    for (const kx::svc::TableDef& table : kx::svc::TableSchema::All()) {
      nlohmann::ordered_json rows = nlohmann::ordered_json::array();
      if (table.kind == kx::svc::TableKind::Schema) {
        for (auto& row : Rows(table.name)) rows.push_back(row);
      } else {
        const kx::svc::Reply r = Server().Tables().GetPrivate(table.name, 100);
        if (r.IsSuccess()) rows = r.Body()["rows"];
      }
      ids.Normalise(rows);
      all[table.name] = std::move(rows);
    }
    return all.dump(1) + "\n";
  }
};

TEST_F(GoldenServerRunTest, SaveFilesAndServerRowsOfAScriptedFirstLoginAreUnchanged) {
  FirstLogin();
  PlayALittle();
  ASSERT_TRUE(state->SaveUserData());
  ASSERT_TRUE(SaveLoadData::SaveOptionData(state->userOption));
  ASSERT_TRUE(SaveLoadData::SaveTimeRecord(state->timeRecord));
  ExpectSaveFilesGolden("server");
  const std::string rows = DumpRows();
  ExpectGolden("server", "server_rows.json", Bytes(rows.begin(), rows.end()));

  // The next start reads the rows back into the same record.
  Restart();
  ASSERT_TRUE(RunStartUpLoad());
  ASSERT_TRUE(state->SaveUserData());
  ASSERT_TRUE(SaveLoadData::SaveTimeRecord(state->timeRecord));
  ExpectSaveFilesGolden("server_reloaded");
  const std::string reloaded = DumpRows();
  ExpectGolden("server_reloaded", "server_rows.json", Bytes(reloaded.begin(), reloaded.end()));
}

}  // namespace
