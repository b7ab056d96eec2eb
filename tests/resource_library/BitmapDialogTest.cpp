// The background-picture dialog, painted offscreen: the picture stretched
// over the whole client area without its last column and row, nothing when
// there is no picture, and nothing piling up over repeated paints.
#include <QColor>
#include <QImage>
#include <QPalette>

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "forms/BitmapDialog.h"
#include "forms/PackedDib.h"
#include "resource_library/tavart.h"

namespace tavrin {
namespace {

// ---- A packed bitmap built from named fields ----

struct DibFields {
    std::int32_t width = 0;
    std::int32_t height = 0;  // positive: rows stored bottom-up
    std::uint16_t bitCount = 8;
    std::uint32_t compression = 0;
    std::vector<QRgb> colourTable;          // written as RGBQUADs
    std::vector<std::uint8_t> topDownRows;  // one byte per pixel (8 bits) or three (24)
};

void Put(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

std::vector<unsigned char> PackDib(const DibFields& f) {
    std::vector<unsigned char> out;
    Put(out, 40, 4);  // biSize
    Put(out, std::uint32_t(f.width), 4);
    Put(out, std::uint32_t(f.height), 4);
    Put(out, 1, 2);  // biPlanes
    Put(out, f.bitCount, 2);
    Put(out, f.compression, 4);
    Put(out, 0, 4);  // biSizeImage
    Put(out, 0, 4);  // biXPelsPerMeter
    Put(out, 0, 4);  // biYPelsPerMeter
    Put(out, 0, 4);  // biClrUsed
    Put(out, 0, 4);  // biClrImportant
    for (QRgb c : f.colourTable) {
        out.insert(out.end(), {uchar(qBlue(c)), uchar(qGreen(c)), uchar(qRed(c)), 0});
    }
    const int bytesPerPixel = f.bitCount / 8;
    const size_t rowBytes = size_t(f.width) * bytesPerPixel;
    const size_t stride = (rowBytes + 3) / 4 * 4;
    for (int y = f.height - 1; y >= 0; --y) {
        const auto row = f.topDownRows.begin() + std::ptrdiff_t(y * rowBytes);
        out.insert(out.end(), row, row + std::ptrdiff_t(rowBytes));
        out.resize(out.size() + (stride - rowBytes), 0);
    }
    return out;
}

// 3 x 2 blocks of 4 x 4 pixels, then one column and one row of magenta that
// must never be shown. Every shown colour has green >= 128 and magenta has
// none, so any trace of it, even blended, gives a pixel with less green.
constexpr int kBlock = 4;
constexpr int kBlocksAcross = 3;
constexpr int kBlocksDown = 2;
const QRgb kBlockColours[kBlocksDown][kBlocksAcross] = {
    {qRgb(255, 200, 0), qRgb(0, 160, 255), qRgb(40, 200, 40)},
    {qRgb(255, 255, 255), qRgb(128, 128, 128), qRgb(0, 255, 200)},
};
constexpr std::uint8_t kMagentaIndex = 255;

std::vector<unsigned char> BlocksWithMagentaEdge() {
    DibFields f;
    f.width = kBlocksAcross * kBlock + 1;
    f.height = kBlocksDown * kBlock + 1;
    f.colourTable.assign(256, qRgb(0, 0, 0));
    f.colourTable[kMagentaIndex] = qRgb(255, 0, 255);
    for (int by = 0; by < kBlocksDown; ++by) {
        for (int bx = 0; bx < kBlocksAcross; ++bx) {
            f.colourTable[size_t(1 + by * kBlocksAcross + bx)] = kBlockColours[by][bx];
        }
    }
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            const bool edge = x == f.width - 1 || y == f.height - 1;
            f.topDownRows.push_back(
                edge ? kMagentaIndex : std::uint8_t(1 + (y / kBlock) * kBlocksAcross + x / kBlock));
        }
    }
    return PackDib(f);
}

// The dialog looks pictures up through a plain function, so the fixture
// lives in a static; id 7 of instance 1 is the only picture it holds.
const std::vector<unsigned char>& Fixture() {
    static const std::vector<unsigned char> bytes = BlocksWithMagentaEdge();
    return bytes;
}
int FixtureLookup(int instance, int id, const unsigned char** data, size_t* size) {
    if (instance != 1 || id != 7) {
        return 0;
    }
    *data = Fixture().data();
    *size = Fixture().size();
    return 1;
}

QImage Render(CBitmapDialog& dialog, QSize size) {
    dialog.resize(size);
    return dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 &&
           std::abs(qBlue(a) - qBlue(b)) <= 2;
}

// ---- Tests ----

TEST(BitmapDialog, StretchesThePictureWithoutItsLastColumnAndRow) {
    // Larger, distorted and smaller than the picture.
    const QSize sizes[] = {{36, 24}, {90, 14}, {6, 4}};
    for (QSize size : sizes) {
        SCOPED_TRACE(QString("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        CBitmapDialog dialog(144, nullptr);
        dialog.SetBitmapLookup(&FixtureLookup);
        dialog.SetBackgroundBitmap(7, 1);
        const QImage shown = Render(dialog, size);
        ASSERT_EQ(shown.size(), size);

        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                ASSERT_GE(qGreen(shown.pixel(x, y)), 128) << "magenta at " << x << "," << y;
            }
        }
        // Each block fills its share of the client area; its centre is pure.
        const double blockW = double(size.width()) / kBlocksAcross;
        const double blockH = double(size.height()) / kBlocksDown;
        for (int by = 0; by < kBlocksDown; ++by) {
            for (int bx = 0; bx < kBlocksAcross; ++bx) {
                const QPoint centre(int((bx + 0.5) * blockW), int((by + 0.5) * blockH));
                EXPECT_TRUE(Near(shown.pixel(centre), kBlockColours[by][bx]))
                    << "block " << bx << "," << by << " shows "
                    << QColor(shown.pixel(centre)).name().toStdString();
            }
        }
        // The corners reach the edges: stretched, not centred or tiled.
        EXPECT_TRUE(Near(shown.pixel(0, 0), kBlockColours[0][0]));
        EXPECT_TRUE(Near(shown.pixel(size.width() - 1, size.height() - 1),
                         kBlockColours[kBlocksDown - 1][kBlocksAcross - 1]));
    }
}

TEST(BitmapDialog, PaintsNothingWithoutAPictureItCanFind) {
    struct Case {
        const char* what;
        bool set;
        int id;
        int instance;
    };
    const Case cases[] = {
        {"never set", false, 0, 0},
        {"id the library lacks", true, 99, 1},
        {"another instance", true, 7, 2},
        {"set back to none", true, CBitmapDialog::kNoBitmap, 1},
    };
    for (const Case& c : cases) {
        CBitmapDialog dialog(130, nullptr);
        dialog.SetBitmapLookup(&FixtureLookup);
        EXPECT_EQ(dialog.BitmapId(), CBitmapDialog::kNoBitmap) << "after construction";
        if (c.set) {
            dialog.SetBackgroundBitmap(c.id, c.instance);
        }
        const QImage shown = Render(dialog, {40, 30});
        const QRgb plain = dialog.palette().color(QPalette::Window).rgb();
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                ASSERT_EQ(shown.pixel(x, y), plain) << c.what << " at " << x << "," << y;
            }
        }
    }
}

TEST(BitmapDialog, RepeatedPaintsKeepThePictureAndHoldNoMore) {
    CBitmapDialog dialog(144, nullptr);
    dialog.SetBitmapLookup(&FixtureLookup);
    dialog.SetBackgroundBitmap(7, 1);
    const QImage first = Render(dialog, {36, 24});
    const qint64 held = dialog.CachedBytes();
    EXPECT_GT(held, 0);
    for (int i = 0; i < 200; ++i) {
        // Resizing between paints is the worst case for anything kept per size.
        Render(dialog, {30 + i % 17, 20 + i % 11});
        ASSERT_EQ(Render(dialog, {36, 24}), first) << "paint " << i;
        ASSERT_EQ(dialog.CachedBytes(), held) << "paint " << i;
    }
}

TEST(BitmapDialog, FamilyBackgroundAsksTheLibraryAndPaintsItsPicture) {
    CBitmapDialog dialog(152, nullptr);
    SetFamilyBackground(dialog, BitmapFamily::Activity);
    EXPECT_EQ(dialog.BitmapId(), GetFishtankID());
    EXPECT_EQ(dialog.BitmapInstance(), GetInstance());
    EXPECT_EQ(FamilyBitmapId(BitmapFamily::Vendor), GetMbosID());
    EXPECT_EQ(FamilyBitmapId(BitmapFamily::Item), GetGraffitiID());
    EXPECT_EQ(FamilyBitmapId(BitmapFamily::Customer), GetGraffitiID());
    EXPECT_EQ(FamilyBitmapId(BitmapFamily::Splash), GetSplashID());

    // The library's form background is light everywhere, so black text reads.
    const QImage shown = Render(dialog, {420, 300});
    const QRgb plain = dialog.palette().color(QPalette::Window).rgb();
    bool painted = false;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            painted = painted || shown.pixel(x, y) != plain;
            ASSERT_GE(qGray(shown.pixel(x, y)), 190) << x << "," << y;
        }
    }
    EXPECT_TRUE(painted);
}

TEST(PackedDib, ReadsPaletteAndTrueColourAndRefusesWhatDoesNotFit) {
    DibFields indexed;
    indexed.width = 2;
    indexed.height = 2;
    indexed.colourTable.assign(256, qRgb(0, 0, 0));
    indexed.colourTable[3] = qRgb(10, 20, 30);
    indexed.topDownRows = {3, 0, 0, 0};
    const std::vector<unsigned char> eight = PackDib(indexed);
    const QImage eightImage = PackedDibToImage(eight.data(), eight.size());
    ASSERT_FALSE(eightImage.isNull());
    EXPECT_EQ(eightImage.format(), QImage::Format_Indexed8);
    EXPECT_EQ(eightImage.colorCount(), 256);
    EXPECT_EQ(eightImage.pixel(0, 0), qRgb(10, 20, 30)) << "first stored row is the bottom";

    DibFields trueColour;
    trueColour.width = 1;
    trueColour.height = 2;
    trueColour.bitCount = 24;
    trueColour.topDownRows = {30, 20, 10, 0, 0, 0};  // blue, green, red
    const std::vector<unsigned char> twentyFour = PackDib(trueColour);
    const QImage rgbImage = PackedDibToImage(twentyFour.data(), twentyFour.size());
    ASSERT_FALSE(rgbImage.isNull());
    EXPECT_EQ(rgbImage.colorCount(), 0) << "no palette above 8 bits";
    EXPECT_EQ(rgbImage.pixel(0, 0), qRgb(10, 20, 30));

    EXPECT_TRUE(PackedDibToImage(eight.data(), eight.size() - 1).isNull()) << "truncated rows";
    EXPECT_TRUE(PackedDibToImage(eight.data(), 40 + 255 * 4).isNull()) << "short colour table";
    EXPECT_TRUE(PackedDibToImage(nullptr, 0).isNull());
    DibFields compressed = indexed;
    compressed.compression = 1;  // run-length encoded
    const std::vector<unsigned char> rle = PackDib(compressed);
    EXPECT_TRUE(PackedDibToImage(rle.data(), rle.size()).isNull());
    DibFields huge = indexed;
    huge.width = 0x40000000;  // a damaged header asking for gigabytes
    huge.topDownRows.clear();
    huge.height = 0;
    std::vector<unsigned char> hugeBytes = PackDib(huge);
    hugeBytes[8] = 4;  // height 4, no rows present
    EXPECT_TRUE(PackedDibToImage(hugeBytes.data(), hugeBytes.size()).isNull());
}

}  // namespace
}  // namespace tavrin
