#pragma once
// Reading a packed device-independent bitmap (an info header, its colour
// table, then the pixel rows) into a QImage. The bytes are untrusted: any size
// or offset that does not fit yields a null image instead of a read beyond them.

#include <QImage>

#include <cstddef>

namespace tavrin {

// 1, 4 and 8 bits per pixel give an indexed image whose palette is the colour
// table, which must be full (2^bits entries; the used-colours count is not
// consulted). 16, 24 and 32 bits give a true-colour image without a palette.
// Only uncompressed bitmaps are read; rows may be bottom-up or top-down.
QImage PackedDibToImage(const unsigned char* data, std::size_t size);

}  // namespace tavrin
