#include "frame/battle_flow.h"

// Stand-in: the battle scene idles until its flow is built.
void UpdateBattleScene() {}
