/*
 * Keeps the settings, the position and a stop flag between calls and turns them into one search at
 * a time. The setters mainly store values; Think merges options, limits and level into what the
 * search receives, then copies its info out. Stone lists and raw boards both become a built
 * position first. The search object may not exist yet, so code that touches it tests m_search or
 * makes it.
 */
#include "ai/Ai3Engine.h"

#include <algorithm>
#include <utility>

CAi3Engine::CAi3Engine(const Ai3Options& options) : m_options(options), m_level(ai3::kFullLevel) {}

CAi3Engine::~CAi3Engine() = default;

void CAi3Engine::SetOptions(const Ai3Options& options) {
    m_options = options;
    if (m_search) {
        m_search->SetOptions(options);
    }
}

void CAi3Engine::SetLevel(int level, uint64_t seed) {
    m_level = std::clamp(level, 0, ai3::kFullLevel);
    m_levelSeed = seed;
}

void CAi3Engine::SetLimits(const Ai3Limits& limits) {
    m_limits = limits;
    // Before the first table only the size is recorded, and Think makes it; SetTableBytes makes it
    // at once.
    if (m_search && m_tableBytes != limits.hashBytes) {
        MakeTable(limits.hashBytes);
    }
}

void CAi3Engine::SetTableBytes(size_t bytes) {
    m_limits.hashBytes = bytes;
    if (!m_search || m_tableBytes != bytes) {
        MakeTable(bytes);
    }
}

void CAi3Engine::MakeTable(size_t bytes) {
    m_search.reset();  // the old table goes before the new one is made
    m_search = std::make_unique<CAi3Search>(bytes);
    m_search->SetOptions(m_options);
    m_tableBytes = bytes;
}

void CAi3Engine::SetPosition(const std::vector<Ai3Stone>& stones, int colour,
                             std::vector<int> avoid) {
    // The rules are read here, so a later SetRules leaves this position as it was built.
    SetPosition(Ai3Position::FromStones(stones, m_rules), colour, std::move(avoid));
}

void CAi3Engine::SetBoard(const unsigned char* board, int colour, std::vector<int> avoid) {
    SetPosition(Ai3Position::FromBoard(board, m_rules), colour, std::move(avoid));
}

void CAi3Engine::SetPosition(const Ai3Position& position, int colour, std::vector<int> avoid) {
    m_position = position;
    m_colour = colour;
    m_hints.avoid = std::move(avoid);
    // Lowers only the engine's own flag; one given to WatchStop stays as its owner set it.
    m_stop.store(false, std::memory_order_relaxed);
}

AiMove CAi3Engine::Think() {
    if (!m_search) {
        MakeTable(m_limits.hashBytes);
    }
    Ai3Limits limits = m_limits;
    if (m_level != ai3::kFullLevel) {
        // A weaker step on top of the caller's options and limits, which
        // the full step keeps as they are.
        const ai3::Level& step = ai3::kLevels[m_level];
        Ai3Options options = m_options;
        options.pickMargin = step.margin;
        options.pickMoves = step.moves;
        options.pickSeed = m_levelSeed;
        // A step can switch a threat search off, never on against the caller's options.
        options.vcf = options.vcf && step.threats;
        options.vct = options.vct && step.threats;
        options.defend = options.defend && step.threats;
        // The steps were set without the answers to threes at no depth,
        // which at their few nodes leave the deepening too shallow.
        options.threeExtensions = 0;
        m_search->SetOptions(options);
        if (step.nodes > 0) {
            // A caller's budget of 0 sets no bound: with a step of 200 nodes, 0 gives 200, 150
            // stays 150 and 1,000 becomes 200.
            limits.nodes = limits.nodes > 0 ? std::min(limits.nodes, step.nodes) : step.nodes;
        }
    } else {
        // Puts back the full options, since an earlier Think at a weaker level left its own in the
        // search.
        m_search->SetOptions(m_options);
    }
    const AiMove move = m_search->Search(m_position, m_colour, limits, m_watched, m_hints);
    m_info = m_search->LastInfo();
    return move;
}

AiMove Ai3ChooseMove(const std::vector<Ai3Stone>& stones, int colour, const Ai3Limits& limits,
                     Ai3Rules rules, const std::atomic<bool>* stop) {
    CAi3Engine engine;
    engine.SetRules(rules);
    engine.SetLimits(limits);
    engine.WatchStop(stop);
    engine.SetPosition(stones, colour);
    return engine.Think();
}
