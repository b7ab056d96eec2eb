// CRC-32 as zlib computes it: the commit record holds one for every file it
// writes, so a save checksums the whole inventory.
#include <array>
#include <bit>
#include <cstring>

#include "data/FileCommit.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TAVRIN_CRC_FOLDING 1
#else
#define TAVRIN_CRC_FOLDING 0
#endif

namespace tavrin {
namespace {

#if TAVRIN_CRC_FOLDING
bool CanFold() {
    static const bool can = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return can;
}

#define TAVRIN_FOLD_TARGET __attribute__((target("pclmul,sse4.1")))

TAVRIN_FOLD_TARGET __m128i Load(const char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// Folds `x` forward over 128 or 512 bits by `k` and adds `next`.
TAVRIN_FOLD_TARGET __m128i Fold(__m128i x, __m128i k, __m128i next) {
    const __m128i low = _mm_clmulepi64_si128(x, k, 0x00);
    const __m128i high = _mm_clmulepi64_si128(x, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

// 64 bytes a step by carry-less multiplication (Gopal et al., "Fast CRC
// Computation for Generic Polynomials Using PCLMULQDQ Instruction", Intel
// 2009, with the bit-reflected constants of its appendix): four lanes of 16
// bytes are folded forward, then into one, then reduced to 32 bits. `length`
// is a multiple of 16 and at least 64; `crc` and the result are the
// register's (inverted) value.
TAVRIN_FOLD_TARGET std::uint32_t FoldCrc32(const char* p, std::size_t length, std::uint32_t crc) {
    const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    const __m128i k5 = _mm_set_epi64x(0, 0x0163cd6124);
    const __m128i poly = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    __m128i x1 = _mm_xor_si128(Load(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x2 = Load(p + 16);
    __m128i x3 = Load(p + 32);
    __m128i x4 = Load(p + 48);
    p += 64;
    length -= 64;
    for (; length >= 64; p += 64, length -= 64) {
        x1 = Fold(x1, k1k2, Load(p));
        x2 = Fold(x2, k1k2, Load(p + 16));
        x3 = Fold(x3, k1k2, Load(p + 32));
        x4 = Fold(x4, k1k2, Load(p + 48));
    }
    x1 = Fold(x1, k3k4, x2);
    x1 = Fold(x1, k3k4, x3);
    x1 = Fold(x1, k3k4, x4);
    for (; length >= 16; p += 16, length -= 16)
        x1 = Fold(x1, k3k4, Load(p));
    // 128 bits to 64, then Barrett's reduction to 32.
    const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
    __m128i x = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k3k4, 0x10));
    x = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x, low32), k5, 0x00),
                      _mm_srli_si128(x, 4));
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x, low32), poly, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), poly, 0x00);
    x = _mm_xor_si128(x, t);
    return static_cast<std::uint32_t>(_mm_extract_epi32(x, 1));
}
#endif

}  // namespace

std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc) {
    // Eight bytes a step ("slicing by 8"): a save checksums the whole
    // inventory, and a byte at a time took a third of its time.
    using Tables = std::array<std::array<std::uint32_t, 256>, 8>;
    static const Tables tables = [] {
        Tables t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][n] = c;
        }
        for (std::size_t k = 1; k < 8; ++k)
            for (std::size_t n = 0; n < 256; ++n)
                t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFFu];
        return t;
    }();
    crc = ~crc;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
#if TAVRIN_CRC_FOLDING
    if (left >= 64 && CanFold()) {
        const std::size_t bulk = left & ~std::size_t{15};
        crc = FoldCrc32(p, bulk, crc);
        p += bulk;
        left -= bulk;
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        for (; left >= 8; p += 8, left -= 8) {
            std::uint32_t one, two;
            std::memcpy(&one, p, 4);
            std::memcpy(&two, p + 4, 4);
            one ^= crc;
            crc = tables[7][one & 0xFFu] ^ tables[6][(one >> 8) & 0xFFu] ^
                  tables[5][(one >> 16) & 0xFFu] ^ tables[4][one >> 24] ^ tables[3][two & 0xFFu] ^
                  tables[2][(two >> 8) & 0xFFu] ^ tables[1][(two >> 16) & 0xFFu] ^
                  tables[0][two >> 24];
        }
    }
    for (; left > 0; ++p, --left)
        crc = tables[0][(crc ^ static_cast<unsigned char>(*p)) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

}  // namespace tavrin
