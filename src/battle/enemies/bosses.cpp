#include "battle/enemies/bosses.h"

// The boss pictures, filled by the stage loaders.
int Boss1Pictures[8];
int Boss2Pictures[8];
int Boss3Pictures[8];
int Boss4Pictures[8];
int Boss5Pictures[7];
int BeamPictures[4];
int MinionPicture;
