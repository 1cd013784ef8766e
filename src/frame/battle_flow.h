// The battle scene: select, stage load, play, clear, continue, run end.
#pragma once

void UpdateBattleScene();
