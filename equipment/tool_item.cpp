/*
 * Shows a tool card's grade as stars, its frame by tool type and its new-card frame. The sprite
 * paths are the card's own fields, and SetFrameImage only chooses among them. SetGrade also stores
 * the grade, so toolGrade matches the last stars requested.
 */
#include "equipment/tool_item.h"

#include "engine/core/component_registry.h"
#include "equipment/graded_card.h"

KX_COMPONENT(ToolItem, objSelectMark, objEquipMark, objMaterialMark, item, uiItemImage, uiLevel,
             uiCP, uiBtn, brandName, isSelect, frame, objYellowGrade, objPurpleGrade, toolGrade,
             tool_Knife, tool_Fuel, tool_Bomb, tool_Rocket, tool_Bullet, tool_Energy, tool_Engine,
             tool_Shield, tool_Trasmission, tool_Collector, tool_Gear, tool_Roller, tool_Hydraulic,
             objNewCardFrame);

void ToolItem::SetGrade(int grade) {
  toolGrade = grade;
  equip::ShowGradeStars(objYellowGrade, objPurpleGrade, grade);
}

void ToolItem::SetFrameImage(EToolType type) {
  // Points at one of the card's string fields, so the path is copied only once the frame is known
  // to exist.
  const std::string* sprite = nullptr;
  switch (type) {
    case EToolType::Knife:
      sprite = &tool_Knife;
      break;
    case EToolType::Fuel:
      sprite = &tool_Fuel;
      break;
    case EToolType::Bomb:
      sprite = &tool_Bomb;
      break;
    case EToolType::Rocket:
      sprite = &tool_Rocket;
      break;
    case EToolType::Bullet:
      sprite = &tool_Bullet;
      break;
    case EToolType::Energy:
      sprite = &tool_Energy;
      break;
    case EToolType::Engine:
      sprite = &tool_Engine;
      break;
    case EToolType::Shield:
      sprite = &tool_Shield;
      break;
    case EToolType::Transmission:
      // The field has this same spelling in the KX_COMPONENT list, so both must change together.
      sprite = &tool_Trasmission;
      break;
    case EToolType::Collector:
      sprite = &tool_Collector;
      break;
    case EToolType::Gear:
      sprite = &tool_Gear;
      break;
    case EToolType::Roller:
      sprite = &tool_Roller;
      break;
    case EToolType::Hydraulic:
      sprite = &tool_Hydraulic;
      break;
    default:
      // Leaves before the dereference below, which needs a chosen sprite.
      return;
  }
  if (frame) frame->sprite = *sprite;
}

void ToolItem::SetNewCardFrame(bool set) {
  equip::card::SetShown(objNewCardFrame, set);
}
