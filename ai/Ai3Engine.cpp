#include "ai/Ai3Engine.h"

#include <utility>

CAi3Engine::CAi3Engine(const Ai3Options& options) : m_options(options) {}

CAi3Engine::~CAi3Engine() = default;

void CAi3Engine::SetOptions(const Ai3Options& options) {
    m_options = options;
    if (m_search) {
        m_search->SetOptions(options);
    }
}

void CAi3Engine::SetLimits(const Ai3Limits& limits) {
    m_limits = limits;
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
    SetPosition(Ai3Position::FromStones(stones, m_rules), colour, std::move(avoid));
}

void CAi3Engine::SetBoard(const unsigned char* board, int colour, std::vector<int> avoid) {
    SetPosition(Ai3Position::FromBoard(board, m_rules), colour, std::move(avoid));
}

void CAi3Engine::SetPosition(const Ai3Position& position, int colour, std::vector<int> avoid) {
    m_position = position;
    m_colour = colour;
    m_hints.avoid = std::move(avoid);
    m_stop.store(false, std::memory_order_relaxed);
}

AiMove CAi3Engine::Think() {
    if (!m_search) {
        MakeTable(m_limits.hashBytes);
    }
    const AiMove move = m_search->Search(m_position, m_colour, m_limits, m_watched, m_hints);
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
