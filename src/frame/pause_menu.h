// The pause menu over a battle in play.
#pragma once

void UpdatePauseMenu();
