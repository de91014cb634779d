/*
 * Turns an assembly record into a running machine and then drives it. InitPlayer waits for
 * AssembleMecha, which fills objBody, objWheel and mechas, and only then links the bar and the
 * health panel to them. From then on each physics step moves the wheel, by the dash or by the
 * stick, and the body follows the wheel. The two modes share the wheel, so forceMove lets only one
 * of them act in a step.
 */
#include "battle/player.h"

#include "battle/hud_manager.h"
#include "battle/hud_pack.h"
#include "battle/mecha_body.h"
#include "battle/player_hp_state.h"
#include "battle/stage_interface.h"
#include "battle/wheel.h"
#include "engine/core/component_registry.h"
#include "engine/core/layer_mask.h"
#include "foundation/boot/core.h"
#include "foundation/input/joystick.h"
#include "foundation/rules/util_function.h"
#include "foundation/sound/audio_follower.h"
#include "foundation/tables/resource_manager.h"
#include "foundation/ui/sprite.h"

KX_COMPONENT(Player, isAction, isLive, entityLevel, rewardExp, objHUD, originHP, totalHP, prevHP,
             mechas, totalDef, mechaData, objWheel, objBody, objMovingMecha, destroyEffectKey,
             objDestroyEffct, isMoving, origin, originQt, isReady, portalCheck, forceMove,
             forceDist, addForceDist, bodyWidthRate, allMechnics, layerMasks);

namespace {

/// Where the destruction effect's template lies.
constexpr const char* kEffectFolder = "Prefabs\\Effect\\";
constexpr const char* kDefaultDestroyEffect = "FX_Explosion";

// Null covers both an unset or destroyed object and a missing component, so callers need a single
// test.
template <class T>
T* ComponentOf(const kx::Ref<kx::GameObject>& obj) {
  const kx::GameObject* o = obj.Get();
  return o != nullptr ? o->GetComponent<T>() : nullptr;
}

}  // namespace

kx::Routine Player::InitPlayer(MechaData data) {
  mechaData = std::move(data);
  // The pose is saved before anything is built; ResetPlayer returns to exactly this one.
  origin = transform()->position();
  originQt = transform()->rotation();
  isMoving = portalCheck = forceMove = false;
  co_await AssembleMecha();

  if (const HUDManager* hud = StageInterface::HUD()) objHUD = hud->objPlayerHudPack;
  if (HUDPack* bar = ComponentOf<HUDPack>(objHUD)) bar->SetSteeringTarget(objWheel.Get());
  if (PlayerHPState* panel = StageInterface::HealthPanel()) {
    panel->LinkWheels(ComponentOf<Wheel>(objWheel));
    panel->LinkBody(ComponentOf<MechaBody>(objBody));
  }
  // A key set beforehand wins; the default only fills an empty one, and the result is appended to
  // the folder as it stands.
  if (destroyEffectKey.empty()) destroyEffectKey = kDefaultDestroyEffect;
  if (const ResourceManager* rss = Core::RSS())
    objDestroyEffct = rss->GetRSSObject(kEffectFolder + destroyEffectKey);
  co_await kx::NextFrame{};  // the end of the frame
}

kx::Routine Player::AssembleMecha() {
  const ResourceManager* rss = Core::RSS();
  if (rss == nullptr) {
    kx::Debug::LogError("Player.AssembleMecha: no ResourceManager; no machine is built");
    co_return;
  }
  kx::Transform* own = transform();
  kx::GameObject* bodyObject = kx::Object::Instantiate(
      rss->GetBodyObject(mechaData.bodyData.key).Get(), own->position(), own->rotation(), own);
  kx::GameObject* wheelObject = kx::Object::Instantiate(
      rss->GetWheelObject(mechaData.wheelData.key).Get(), own->position(), own->rotation(), own);
  objBody = bodyObject;
  objWheel = wheelObject;
  MechaBody* body = ComponentOf<MechaBody>(objBody);
  Wheel* wheel = ComponentOf<Wheel>(objWheel);
  if (body == nullptr || wheel == nullptr) {
    kx::Debug::LogError("Player.AssembleMecha: the body or wheel template of \"" +
                        mechaData.bodyData.key + "\" / \"" + mechaData.wheelData.key +
                        "\" is missing; no machine is built");
    co_return;
  }
  body->SetBodyData(rss->GetBodyData(mechaData.bodyData.key), mechaData.bodyData.level);
  body->SetWeaponData(mechaData.weaponKeyList);
  body->rootPlayer = this;
  wheel->SetWheelData(rss->GetWheelData(mechaData.wheelData.key), mechaData.wheelData.level);
  wheel->SetBody(bodyObject);
  body->isCenterReady = true;
  body->objTransformCenter = wheelObject;
  objMovingMecha = wheelObject;
  wheelObject->SetLayer(kx::LayerMask::NameToLayer("Player"));

  mechas.clear();
  // Collected after the weapons are mounted, so that the weapon parts under this object are
  // initialised in the loop below too.
  for (Mecha* part : GetComponentsInChildren<Mecha>()) mechas.emplace_back(part);
  totalHP = 0;

  // One sound object serves all the parts. It tracks the wheel, the piece that is actually driven.
  kx::GameObject* sound = kx::GameObject::Create("HitSound");
  sound->transform()->SetParent(own);
  sound->AddComponent<AudioFollower>()->SetTracker(wheelObject);
  for (const kx::Ref<Mecha>& ref : mechas) {
    if (Mecha* part = ref.Get()) {
      part->InitMecha();
      part->objAudioFollwer = sound;
    }
  }

  // Inactive pieces too: the dash switches every piece's layer and must put each one back.
  allMechnics.clear();
  layerMasks.clear();
  // Entry i of both lists belongs to the same piece. The wheel is already on "Player" here, so a
  // later restore brings back that layer and not its template's.
  for (kx::Transform* t : GetComponentsInChildren<kx::Transform>(true)) {
    allMechnics.emplace_back(t);
    layerMasks.push_back(t->gameObject()->layer());
  }

  // Read after InitMecha has run on the parts. The body's hit points alone count, and the fraction
  // is cut: 1250.9 gives 1250 in all three fields.
  originHP = totalHP = prevHP = UtilFunction::TruncToInt(body->GetMechaHP());
  if (const kx::SpriteRenderer* sprite = body->spriteRenderer.Get())
    bodyWidthRate = BodyWidthRate(*sprite);
  co_await kx::NextFrame{};
}

// An image 500 pixels high gives 2. Without an image, a sprite 2.5 units high gives 2.5 x 100 /
// 250 = 1.
float Player::BodyWidthRate(const kx::SpriteRenderer& bodySprite) {
  if (const std::optional<Sprite> image = Sprite::Load(bodySprite.sprite))
    return static_cast<float>(image->height) / kBodyWidthPixels;
  return bodySprite.size.y * kContentPixelsPerUnit / kBodyWidthPixels;
}

void Player::FixedWheelJoint() {
  if (Wheel* wheel = ComponentOf<Wheel>(objWheel)) wheel->FixedJointLock();
}

void Player::ResetPlayer() {
  transform()->SetPositionAndRotation(origin, originQt);
}

void Player::FixedUpdate() {
  if (forceMove)
    ForceMoveStep();
  else
    SteerFromStick();
  // Runs after the steering in either mode, and also when no input came.
  if (HUDPack* bar = ComponentOf<HUDPack>(objHUD)) bar->Following();
}

void Player::ForceMoveStep() {
  Wheel* wheel = ComponentOf<Wheel>(objWheel);
  MechaBody* body = ComponentOf<MechaBody>(objBody);
  if (wheel == nullptr || body == nullptr) return;
  // The wheel reports the distance of this step, and the sum decides the end. With forceDist 5 and
  // steps of 2 the sums are 2, 4 and 6, so the third step ends the dash, 1 past the mark; an exact
  // match ends it too.
  addForceDist += wheel->SteeringSkill(body->transform()->up());
  if (forceDist > addForceDist) return;
  forceMove = false;
  // The sum must start from zero, or the next dash would be shorter by this one's length.
  addForceDist = 0;
  wheel->SteeringFix();
  wheel->ActiveDashSkill(false);
  // Pieces destroyed since assembly are skipped. Pieces added later have no saved layer and are
  // not touched here.
  for (std::size_t i = 0; i < allMechnics.size() && i < layerMasks.size(); ++i)
    if (kx::Transform* t = allMechnics[i].Get()) t->gameObject()->SetLayer(layerMasks[i]);
  // The attached drones get their layers and bars back through the body, separately from the saved
  // list.
  body->SetBodyPassing(false);
}

void Player::SteerFromStick() {
  Wheel* wheel = ComponentOf<Wheel>(objWheel);
  Joystick* stick = Joystick::instance.Get();
  if (wheel == nullptr || stick == nullptr) return;
  const kx::Vector3 dir = stick->GetDir();
  // A centred stick reads as zero. isMoving then lets SteeringFix run once, on the first step
  // after release, instead of on every idle step.
  if (dir != kx::Vector3::zero()) {
    wheel->SteeringWheel(dir, stick->GetMoveForce());
    isMoving = true;
  } else if (isMoving) {
    wheel->SteeringFix();
    isMoving = false;
  }
}
