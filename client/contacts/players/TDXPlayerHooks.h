// Plugs the player command class into the display-text model: a text part that lacks a
// player's name pulls it through the display-name query.
#pragma once

namespace TDXPlayerHooks {
// Sets the display texts' player-name source. Call once at start-up.
void install();
}  // namespace TDXPlayerHooks
