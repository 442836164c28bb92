#pragma once

// The out-edges of automaton states that do not fit inside the state, in
// open-addressing tables keyed by (state, unit): twelve bytes per edge plus
// free slots, where a map per state would cost far more.
//
// The edges are spread over many independent shards. A shard that fills up
// doubles alone, so growing never holds two copies of the whole table: that
// copy would otherwise set the peak memory of the filter.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace entries::detail {

class EdgeHash
{
public:
    // An edge from `state` on `unit`. `next` chains the edges of one state
    // so that they can be copied when the state is cloned; the last edge of
    // a chain names its own unit. A zero target marks a free slot: state 0
    // is the root, which no edge leads to.
    struct Edge
    {
        std::uint32_t state;
        std::uint32_t target;
        char16_t unit;
        char16_t next;
    };

    // `expectedUnits` bounds the number of units the automaton will hold;
    // it sets the number of shards, so each stays a small part of the whole.
    explicit EdgeHash(std::size_t expectedUnits);

    [[nodiscard]] const Edge *Find(std::uint32_t state, char16_t unit) const
    {
        const std::uint64_t h = Hash(state, unit);
        const Shard &shard = m_shards[ShardOf(h)];
        for (std::size_t i = h >> shard.shift;; i = (i + 1) & shard.mask) {
            const Edge &slot = shard.slots[i];
            if (slot.target == 0)
                return nullptr;
            if (slot.state == state && slot.unit == unit)
                return &slot;
        }
    }

    [[nodiscard]] Edge *Find(std::uint32_t state, char16_t unit)
    {
        return const_cast<Edge *>(static_cast<const EdgeHash *>(this)->Find(state, unit));
    }

    // The target already stored for (edge.state, edge.unit), or 0 after
    // storing `edge`.
    std::uint32_t InsertIfAbsent(const Edge &edge);

private:
    struct Shard
    {
        std::unique_ptr<Edge[]> slots;
        std::size_t mask;
        int shift; // slot index = the top bits of the hash
        std::size_t count;
        std::size_t limit;
    };

    static std::uint64_t Hash(std::uint32_t state, char16_t unit)
    {
        return ((std::uint64_t{state} << 16) | unit) * 0x9E3779B97F4A7C15ULL;
    }

    // Middle bits pick the shard, the top bits the slot: the two never
    // overlap while a shard has fewer than 2^32 slots.
    [[nodiscard]] std::size_t ShardOf(std::uint64_t h) const { return static_cast<std::size_t>(h >> 20) & m_shardMask; }

    static void Resize(Shard &shard, int bits);

    std::vector<Shard> m_shards;
    std::size_t m_shardMask;
};

} // namespace entries::detail
