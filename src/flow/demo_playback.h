// Starting the attract demo and saving a recorded play: what the flow does
// with the demo's state.
#pragma once

// Writes the recorded play to "data01.dat"; nothing when the file cannot be created.
void WriteRecordedPlay();

// The play reset a demo's start asks for, once, after the title's step.
void TakeDemoPlayReset();
