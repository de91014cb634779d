#pragma once
// The combat power of the player's assembled machine, as the lobby's card and quest counters
// show it.

namespace lobby {

/// UtilFunction::GetTotalCP of user.assembleData with the owned tools linked; 0 (logged) when a
/// part's code has no stat row or there is no player state.
int PlayerTotalCP();

}  // namespace lobby
