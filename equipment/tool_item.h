#pragma once
// A tool card: its icon, its grade in stars and a frame by the kind of part it fits.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "equipment/item_base.h"
#include "foundation/tables/table_enums.h"

class ToolItem final : public ItemBase {
 public:
  kx::Ref<kx::Image> frame;
  /// Five star objects each, in display order.
  std::vector<kx::Ref<kx::GameObject>> objYellowGrade;
  std::vector<kx::Ref<kx::GameObject>> objPurpleGrade;
  int toolGrade = 1;
  /// Frame sprites (paths below images/) by tool type.
  std::string tool_Knife;
  std::string tool_Fuel;
  std::string tool_Bomb;
  std::string tool_Rocket;
  std::string tool_Bullet;
  std::string tool_Energy;
  std::string tool_Engine;
  std::string tool_Shield;
  std::string tool_Trasmission;
  std::string tool_Collector;
  std::string tool_Gear;
  std::string tool_Roller;
  std::string tool_Hydraulic;
  kx::Ref<kx::GameObject> objNewCardFrame;

  /// toolGrade = grade and the stars of the shared grade-star rule.
  void SetGrade(int grade);
  /// The frame sprite of the type; None or another value leaves the frame as it is.
  void SetFrameImage(EToolType type);
  void SetNewCardFrame(bool set);
};
