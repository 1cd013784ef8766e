// The stages' loaders: layers, enemy sheets, boss, bullets and music of a stage.
#pragma once

constexpr int StageCount = 5;

void LoadStage1Resources();
void LoadStage2Resources();
void LoadStage3Resources();
void LoadStage4Resources();
void LoadStage5Resources();

using StageLoader = void (*)();
extern const StageLoader StageLoaderTable[StageCount];   // by StageSetIndex
