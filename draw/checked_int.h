#pragma once

// 32-bit signed counters whose overflow is an error, never a wrap-around.

#include <cstdint>
#include <stdexcept>

namespace draw {

[[nodiscard]] inline std::int32_t checkedAdd(std::int32_t a, std::int32_t b)
{
    std::int32_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        throw std::overflow_error("32-bit integer overflow");
    return sum;
}

[[nodiscard]] inline std::int32_t checkedSub(std::int32_t a, std::int32_t b)
{
    std::int32_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference))
        throw std::overflow_error("32-bit integer overflow");
    return difference;
}

} // namespace draw
