// The tutorial stage that teaches the controls on the first start.
#pragma once

void LoadTutorialResources();
void DrawTutorialBackground();
void RunTutorialScript();
