/*
 * Decodes a bitmap held in memory in two stages. The first reads the header and works out every
 * size in 64-bit arithmetic, returning a null image if anything does not fit; the second builds
 * the palette, if there is one, and copies the rows. The pixel loops do no bounds checks of their
 * own and rely on the first stage.
 */
#include "forms/PackedDib.h"

#include <cstdint>

namespace tavrin {
namespace {

constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kUncompressed = 0;  // BI_RGB
// Far beyond any picture the program paints; keeps a damaged header from
// asking for gigabytes.
constexpr std::int64_t kMaxSide = 16384;

// Built byte by byte, low byte first, so neither the alignment of the data nor the machine's byte
// order matters.
std::uint32_t U16(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}
std::uint32_t U32(const unsigned char* p) {
    return U16(p) | U16(p + 2) << 16;
}
std::int32_t I32(const unsigned char* p) {
    return std::int32_t(U32(p));
}

}  // namespace

QImage PackedDibToImage(const unsigned char* data, std::size_t size) {
    if (data == nullptr || size < kInfoHeaderSize) {
        return {};
    }
    const std::uint32_t headerSize = U32(data);
    const std::int64_t width = I32(data + 4);
    const std::int64_t signedHeight = I32(data + 8);
    const std::uint32_t planes = U16(data + 12);
    const std::uint32_t bits = U16(data + 14);
    const std::uint32_t compression = U32(data + 16);
    const bool topDown = signedHeight < 0;
    // Negated as 64 bits, since the lowest 32-bit value has no positive counterpart in 32 bits.
    const std::int64_t height = topDown ? -signedHeight : signedHeight;
    if (headerSize < kInfoHeaderSize || headerSize > size || planes != 1 ||
        compression != kUncompressed || width <= 0 || height <= 0 || width > kMaxSide ||
        height > kMaxSide) {
        return {};
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        return {};
    }
    const std::int64_t colours = bits <= 8 ? std::int64_t(1) << bits : 0;
    // Rows are padded to whole 4-byte units: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 =
    // 8 units, 32 bytes.
    const std::int64_t stride = (width * bits + 31) / 32 * 4;
    // With 8 bits and a 40-byte header the pixels start at 40 + 256 * 4 = 1064.
    const std::int64_t bitsOffset = std::int64_t(headerSize) + colours * 4;
    if (bitsOffset + stride * height > std::int64_t(size)) {
        return {};
    }

    const unsigned char* table = data + headerSize;
    const unsigned char* pixels = data + bitsOffset;
    const int w = int(width);
    const int h = int(height);
    QImage image(w, h, colours > 0 ? QImage::Format_Indexed8 : QImage::Format_RGB32);
    if (image.isNull()) {
        return {};
    }
    if (colours > 0) {
        QList<QRgb> palette(colours);
        for (std::int64_t i = 0; i < colours; ++i) {  // RGBQUAD: blue, green, red, reserved
            const unsigned char* q = table + i * 4;
            palette[i] = qRgb(q[2], q[1], q[0]);
        }
        image.setColorTable(palette);
    }
    for (int y = 0; y < h; ++y) {
        // Bottom-up data stores the lowest row first: with h = 3, image row 0 comes from stored
        // row 2.
        const unsigned char* row = pixels + stride * (topDown ? y : h - 1 - y);
        uchar* out = image.scanLine(y);
        if (colours > 0) {
            const int perByte = 8 / int(bits);
            const unsigned mask = (1u << bits) - 1;
            for (int x = 0; x < w; ++x) {
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x
                // = 1 by 0.
                const int shift = 8 - int(bits) * (x % perByte + 1);
                out[x] = uchar((row[x / perByte] >> shift) & mask);
            }
            continue;
        }
        QRgb* rgb = reinterpret_cast<QRgb*>(out);
        for (int x = 0; x < w; ++x) {
            if (bits == 16) {  // 5-5-5, blue in the low bits
                const std::uint32_t v = U16(row + x * 2);
                const int r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
                // Repeating the top bits at the bottom spreads 0 to 31 over 0 to 255: 31 gives 248
                // | 7 = 255.
                rgb[x] = qRgb(r << 3 | r >> 2, g << 3 | g >> 2, b << 3 | b >> 2);
            } else {
                // Steps 3 or 4 bytes; the fourth byte of a 32-bit pixel is ignored.
                const unsigned char* p = row + x * (int(bits) / 8);
                rgb[x] = qRgb(p[2], p[1], p[0]);
            }
        }
    }
    return image;
}

}  // namespace tavrin
