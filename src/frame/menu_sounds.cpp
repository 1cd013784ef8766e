/*
 * Storage for the four shared menu sound handles, zero until a scene loads them.
 */
#include "frame/menu_sounds.h"

int CursorSound;
int DecideSound;
int CancelSound;
int ItemDecideSound;
