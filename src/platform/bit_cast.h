#pragma once
// The bits of one trivially copyable value read as another of the same size. Both of the game's
// standard libraries have the compiler builtin; not both have std::bit_cast.

#include <type_traits>

namespace ju {

template <class To, class From>
constexpr To bitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "bitCast needs types of one size");
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    return __builtin_bit_cast(To, from);
}

}  // namespace ju
