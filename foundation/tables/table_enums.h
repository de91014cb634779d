/*
 * Enumerations with fixed numbers, which table rows reach by a plain cast from the JSON integer in
 * TableNode::Enum. A new enumerator therefore needs a number not yet used in its type.
 */
#pragma once
// Enumerations carried by the item, quest, stage-quest and gacha rows. The numbers are stored in
// rows, saved records and server rows, so they never change.

#include "foundation/records/e_quest_type.h"
#include "foundation/records/e_stage_quest_type.h"

enum class EWeaponType {
  Pistol = 0,
  MachineGun = 1,
  Sniper = 2,
  Missile = 3,
  GuidedMissile = 4,
  HighAngleCannon = 5,
  Melee = 6,
  FlameThrower = 7,
  Laser = 8,
  Shield = 9,
};

// The digit in a name is not its value: Tire2 is 0, and Rail4 is 3.
enum class EWheelType { Tire2 = 0, Tire4 = 1, Rail2 = 2, Rail4 = 3, Leg2 = 4, Leg4 = 5 };

// None is 2 here, so a zeroed value means Fire and not the lack of an attribute.
enum class EMechaAttribute { Fire = 0, Ice = 1, None = 2 };
enum class EDamageAttribute { Fire = 0, Ice = 1, None = 2 };

enum class EToolType {
  None = 0,
  Knife = 1,
  Fuel = 2,
  Bomb = 3,
  Rocket = 4,
  Bullet = 5,
  Energy = 6,
  Engine = 7,
  Shield = 8,
  Transmission = 9,
  Collector = 10,
  Gear = 11,
  Roller = 12,
  Hydraulic = 13,
};

enum class EItemType {
  Nut = 0,
  StarCandy = 1,
  GreenStone = 2,
  RedStone = 3,
  YellowStone = 4,
  PurpleStone = 5,
  Gacha_Tool = 6,
  Gacha_General = 7,
  Gacha_KMD = 8,
  Gacha_IMT = 9,
  Gacha_288 = 10,
  Gacha_SVH = 11,
  None = 12,
};

// Not interchangeable with EItemType: StarCandy is 0 here and 1 there, Nut the reverse, though the
// four stones are 2 to 5 in both.
enum class EShopItemType {
  StarCandy = 0,
  Nut = 1,
  GreenStone = 2,
  RedStone = 3,
  YellowStone = 4,
  PurpleStone = 5,
  Can = 6,
  Mileage = 7,
  Tool = 8,
  Pack = 9,
  None = 10,
};

// From 2 to 9 the even values are Nut and the odd ones Star.
enum class EGachaType {
  Star_General = 0,
  Star_Tool = 1,
  Nut_KMD = 2,
  Star_KMD = 3,
  Nut_IMT = 4,
  Star_IMT = 5,
  Nut_288 = 6,
  Star_288 = 7,
  Nut_SVH = 8,
  Star_SVH = 9,
  None = 10,
};
