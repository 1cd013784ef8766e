#include "battle/heroine/heroine.h"

HeroineRecord Heroine;
