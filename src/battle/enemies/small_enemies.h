// The three small-enemy families: rows (type 0) entering from the right in a
// line, columns (type 1) stacked at the right edge, and scattered enemies
// (type 2) placed at random or by their kind. Each family has its set-up,
// called by SpawnWave per member, and its move, called once per frame.
#pragma once

struct Enemy;

// Sets the free record up as member i (from 0) of a wave of `kind` (360-385);
// c and d are the wave's arguments, d the movement pattern.
void SetUpRowEnemy(Enemy& record, int kind, int i, int c, int d);
void SetUpColumnEnemy(Enemy& record, int kind, int i, int c, int d);
void SetUpScatteredEnemy(Enemy& record, int kind, int i, int c, int d);

// One frame of the record's pattern (its phase); frees it beyond an edge.
void MoveRowEnemy(Enemy& record);
void MoveColumnEnemy(Enemy& record);
void MoveScatteredEnemy(Enemy& record);
