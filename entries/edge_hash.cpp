#include "edge_hash.h"

#include <algorithm>
#include <bit>

namespace entries::detail {

namespace {

constexpr int kInitialShardBits = 6;

// A shard doubles when more than this many eighths full: linear probing
// stays short, and a doubled shard is still more than a third full.
constexpr std::size_t kMaxLoadEighths = 6;

// About one shard per 4096 units, at most 4096 shards: a shard's growth
// stays a small fraction of the whole, and empty shards cost little.
int ShardBitsFor(std::size_t expectedUnits)
{
    return std::clamp(static_cast<int>(std::bit_width(expectedUnits >> 12)), 0, 12);
}

} // namespace

EdgeHash::EdgeHash(std::size_t expectedUnits)
    : m_shards(std::size_t{1} << ShardBitsFor(expectedUnits)),
      m_shardMask(m_shards.size() - 1)
{
    for (Shard &shard : m_shards)
        Resize(shard, kInitialShardBits);
}

std::uint32_t EdgeHash::InsertIfAbsent(const Edge &edge)
{
    const std::uint64_t h = Hash(edge.state, edge.unit);
    Shard &shard = m_shards[ShardOf(h)];
    if (shard.count >= shard.limit)
        Resize(shard, 64 - shard.shift + 1);
    for (std::size_t i = h >> shard.shift;; i = (i + 1) & shard.mask) {
        Edge &slot = shard.slots[i];
        if (slot.target == 0) {
            slot = edge;
            ++shard.count;
            return 0;
        }
        if (slot.state == edge.state && slot.unit == edge.unit)
            return slot.target;
    }
}

void EdgeHash::Resize(Shard &shard, int bits)
{
    const std::size_t size = std::size_t{1} << bits;
    std::unique_ptr<Edge[]> old = std::move(shard.slots);
    const std::size_t oldSize = old ? shard.mask + 1 : 0;
    shard.slots = std::make_unique<Edge[]>(size);
    shard.mask = size - 1;
    shard.shift = 64 - bits;
    shard.limit = size * kMaxLoadEighths / 8;
    for (std::size_t k = 0; k < oldSize; ++k) {
        const Edge &edge = old[k];
        if (edge.target == 0)
            continue;
        std::size_t i = Hash(edge.state, edge.unit) >> shard.shift;
        while (shard.slots[i].target != 0)
            i = (i + 1) & shard.mask;
        shard.slots[i] = edge;
    }
}

} // namespace entries::detail
