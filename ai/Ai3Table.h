#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

#include "ai/Ai3Parameters.h"

// One entry that search threads read and write at once without a lock. It
// keeps the key xor the data beside the data: a slot two threads wrote at
// the same time holds the halves of two stores, whose key then matches
// neither position, so a torn entry reads as a miss and never as another
// position's answer. The loads and stores are relaxed: an entry is a hint
// that the key check makes safe, and the search orders nothing by it.
class CAi3Slot {
public:
    // The key and the data of the last store; a key no position has if torn.
    void Load(uint64_t& key, uint64_t& data) const {
        data = Word(m_data).load(std::memory_order_relaxed);
        key = Word(m_check).load(std::memory_order_relaxed) ^ data;
    }
    void Save(uint64_t key, uint64_t data) {
        Word(m_check).store(key ^ data, std::memory_order_relaxed);
        Word(m_data).store(data, std::memory_order_relaxed);
    }

private:
    // Plain words seen through atomic_ref, so that a slot is trivial and a
    // table of them can be calloc'd.
    static std::atomic_ref<uint64_t> Word(const uint64_t& word) {
        return std::atomic_ref<uint64_t>(const_cast<uint64_t&>(word));
    }

    alignas(std::atomic_ref<uint64_t>::required_alignment) uint64_t m_check = 0;
    alignas(std::atomic_ref<uint64_t>::required_alignment) uint64_t m_data = 0;
};

static_assert(std::is_trivially_copyable_v<CAi3Slot>);

// A power of two of slots, found by the low bits of the key; all zero (key
// 0, data 0) when made. calloc'd, so that the system hands out zero pages
// as the search first touches them: a fresh engine's first move does not
// wait for 64 MB of zeroes, and the resident size grows to the table's at
// most.
class CAi3Slots {
public:
    explicit CAi3Slots(size_t count)
        : m_slots(static_cast<CAi3Slot*>(std::calloc(count, sizeof(CAi3Slot)))), m_mask(count - 1) {
        if (!m_slots) {
            throw std::bad_alloc();
        }
    }
    CAi3Slot& At(uint64_t key) { return m_slots[key & m_mask]; }
    const CAi3Slot& At(uint64_t key) const { return m_slots[key & m_mask]; }
    size_t Size() const { return m_mask + 1; }

private:
    struct FreeSlots {
        void operator()(CAi3Slot* table) const { std::free(table); }
    };
    std::unique_ptr<CAi3Slot[], FreeSlots> m_slots;
    size_t m_mask;
};

// What every thread of a search shares: the transposition table and the
// caches of VCF misses, VCT answers and refusal tests, which all live for
// the game. The largest power of two of entries that fills at most the
// bytes, at least one.
struct CAi3Table {
    explicit CAi3Table(size_t bytes) : entries(EntriesFor(bytes)) {}

    static size_t EntriesFor(size_t bytes) {
        size_t count = 1;
        while (count * 2 * sizeof(CAi3Slot) <= bytes) {
            count *= 2;
        }
        return count;
    }

    CAi3Slots entries;
    CAi3Slots vcf{ai3::kVcfCacheSize};
    CAi3Slots vct{ai3::kVctCacheSize};
    CAi3Slots refusals{ai3::kRefusalCacheSize};
};
