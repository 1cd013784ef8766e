// Whether the working directory holds the game's data set. The game and
// vantrel-sim ask before the kit starts, so a start in the wrong folder says
// so instead of running with nothing to show or hear.
#pragma once

// A file every data set has (vantrel-assets writes it): the title's picture.
constexpr const char* kDataSetMark = "img\\title\\title.png";

// True when the working directory holds the data set; otherwise false and
// one line on stderr, under `program`'s name, saying how to make one.
bool DataSetHere(const char* program);
