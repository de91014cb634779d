#pragma once
// What the chapter and dungeon pages share: their cards and panels slide in steps of 100 units
// a frame, difficulty panels stand 1300 units apart, one "chosen" mark per tab, and a locked
// button shows every image dark and does not react.

#include <initializer_list>
#include <vector>

#include "engine/anim/material.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"

namespace lobby_slide {

/// Units a slide moves per frame.
inline constexpr float kStep = 100.0f;
/// Units between neighbouring difficulty panels.
inline constexpr float kPanelSpacing = 1300.0f;

using RectList = std::vector<kx::Ref<kx::RectTransform>>;

void SetShown(const kx::Ref<kx::GameObject>& obj, bool shown);
/// One step of a slide: every rectangle of `lists` moves kStep units along (dirX, dirY) (each
/// -1, 0 or 1) and `remaining` drops by kStep; true once it reached 0 (the slide is done).
bool SlideStep(std::initializer_list<const RectList*> lists, float dirX, float dirY,
               float& remaining);
/// The distance of a panel slide from difficulty `from` to `to`.
float PanelDistance(int from, int to);
/// Panel k (from 0) at x 0, y (k + 1 - chosen) x -1300, z 0: the chosen one at 0, the next
/// difficulty below it.
void PlacePanels(const RectList& panels, int chosen);
/// Hides every mark and shows mark `chosen` - 1 (none when out of range).
void ShowMark(const std::vector<kx::Ref<kx::GameObject>>& marks, int chosen);
/// Every image under `button` (hidden ones included) dark or back to its normal look, and its
/// button disabled or enabled.
void SetLocked(const kx::Ref<kx::GameObject>& button, const kx::Material& dark, bool locked);

}  // namespace lobby_slide
