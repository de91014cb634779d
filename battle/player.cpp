#include "battle/player.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(Player, isAction, isLive, entityLevel, rewardExp, objHUD, originHP, totalHP, prevHP,
             mechas, totalDef, mechaData, objWheel, objBody, objMovingMecha, destroyEffectKey,
             objDestroyEffct, isMoving, origin, originQt, isReady, portalCheck, forceMove,
             forceDist, addForceDist, bodyWidthRate, allMechnics, layerMasks);
