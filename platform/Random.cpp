/*
 * Holds one source pointer for the whole program, through which the free functions call; a scoped
 * source puts itself there and restores its predecessor when destroyed, so nested ones must end in
 * reverse order.
 */
#include "platform/Random.h"

#include <cstdlib>
#include <ctime>

namespace {

class CClockRandom final : public CRandomSource {
public:
    void Seed() override { std::srand(static_cast<unsigned>(std::time(nullptr))); }
    int Below(int n) override { return std::rand() % n; }
};

CClockRandom g_clockRandom;
CRandomSource* g_random = &g_clockRandom;

}  // namespace

CScopedRandomSource::CScopedRandomSource() : m_previous(g_random) {
    g_random = this;
}

CScopedRandomSource::~CScopedRandomSource() {
    g_random = m_previous;
}

void SeedRandom() {
    g_random->Seed();
}

int RandomBelow(int n) {
    return g_random->Below(n);
}
