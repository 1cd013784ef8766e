#include "battle/stages/stage_loaders.h"

// Stand-ins: the stages load nothing until their backgrounds are built.
void LoadStage1Resources() {}
void LoadStage2Resources() {}
void LoadStage3Resources() {}
void LoadStage4Resources() {}
void LoadStage5Resources() {}

const StageLoader StageLoaderTable[StageCount] = {
    LoadStage1Resources, LoadStage2Resources, LoadStage3Resources, LoadStage4Resources, LoadStage5Resources,
};
