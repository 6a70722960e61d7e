#include "platform/Random.h"

#include <cstdlib>
#include <ctime>

void SeedRandom() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

int RandomBelow(int n) {
    return std::rand() % n;
}
