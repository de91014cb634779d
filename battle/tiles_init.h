#pragma once
// What the map's parts wait for at the stage start, in this order: Core exists, Core and the
// stage controller are ready (the grid then asks for the map set-up), the stage interface has
// finished the map set-up (tiles and boss rooms then read the stage's records).

/// Core exists.
bool CoreExists();
/// Core and the stage controller are both ready.
bool CoreAndStageReady();
/// The stage interface's map set-up (TilesInit) is done.
bool MapTilesReady();
