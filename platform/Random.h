#pragma once

// The opening stone comes from the C library's generator seeded with the time
// in seconds, so two games started within the same second open alike.
void SeedRandom();
int RandomBelow(int n);
