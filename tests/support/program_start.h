// Puts the game's globals back to their program-start values (see the .cpp).
#pragma once

void ResetGameToProgramStart();
