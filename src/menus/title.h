// The title scene.
#pragma once

void RunTitleScene();
