// Draws the library's three pictures and writes them as 8-bit .bmp files with
// full 256-entry colour tables: make_pictures OUTPUT_DIR [PREVIEW_DIR]
// With PREVIEW_DIR it also reads each written file back and saves it as PNG,
// for looking at the result.
//
// The pictures are drawn in true colour with Qt, then reduced to 256 colours
// by median cut and Floyd-Steinberg dithering, so gradients stay smooth.
#include <QColor>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kColours = 256;

// ---- Drawing ----

// The mark: a weather vane whose tail is a tally of five, pointing right.
// Drawn in a 140 x 150 box with its pole at x = 70.
void DrawVane(QPainter& p, const QColor& ink, const QColor& accent, double scale) {
    p.save();
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    const double poleX = 70;

    // Pole and the ball on top.
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(poleX - 2.5, 34, 5, 112), 2, 2);
    p.drawEllipse(QPointF(poleX, 28), 6, 6);

    // Compass cross with its four letters.
    p.drawRect(QRectF(poleX - 42, 98, 84, 3));
    QFont letters("DejaVu Sans", 1, QFont::Bold);
    letters.setPixelSize(13);
    p.setFont(letters);
    p.setPen(ink);
    p.drawText(QRectF(poleX - 64, 90, 18, 20), Qt::AlignCenter, "W");
    p.drawText(QRectF(poleX + 46, 90, 18, 20), Qt::AlignCenter, "E");
    p.drawText(QRectF(poleX + 6, 76, 18, 20), Qt::AlignCenter, "N");
    p.drawText(QRectF(poleX + 6, 104, 18, 20), Qt::AlignCenter, "S");

    // The arrow: shaft, head and a tally-mark tail.
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRect(QRectF(12, 52, 108, 4));
    QPainterPath head;
    head.moveTo(136, 54);
    head.lineTo(112, 40);
    head.lineTo(118, 54);
    head.lineTo(112, 68);
    head.closeSubpath();
    p.setBrush(accent);
    p.drawPath(head);
    p.setBrush(ink);
    for (int i = 0; i < 4; ++i) {
        p.drawRoundedRect(QRectF(8 + i * 9, 38, 4, 32), 1.5, 1.5);
    }
    QPen slash(accent, 4, Qt::SolidLine, Qt::RoundCap);
    p.setPen(slash);
    p.drawLine(QPointF(2, 66), QPointF(46, 42));
    p.restore();
}

struct SplashText {
    const char* footerRight;  // null for none
};

QImage DrawSplash(const SplashText& text) {
    const int w = 548;
    const int h = 239;
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient sky(0, 0, w, h);
    sky.setColorAt(0.0, QColor(0x12, 0x2c, 0x4a));
    sky.setColorAt(1.0, QColor(0x1b, 0x5e, 0x6e));
    p.fillRect(image.rect(), sky);
    QRadialGradient glow(QPointF(105, 100), 150);
    glow.setColorAt(0.0, QColor(255, 255, 255, 40));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(image.rect(), glow);

    // A thin frame inside the edge, since the window has no border of its own.
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(5.5, 5.5, w - 12, h - 12));

    const QColor ink(0xf2, 0xf5, 0xf7);
    const QColor amber(0xe8, 0xa2, 0x3a);
    p.save();
    p.translate(36, 32);
    DrawVane(p, ink, amber, 1.1);
    p.restore();

    QFont title("DejaVu Sans", 1, QFont::Bold);
    title.setPixelSize(58);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    p.setFont(title);
    p.setPen(ink);
    p.drawText(QPointF(214, 112), "Tallyvane");

    p.setPen(Qt::NoPen);
    p.setBrush(amber);
    p.drawRect(QRectF(217, 128, 292, 3));

    QFont subtitle("DejaVu Sans", 1);
    subtitle.setPixelSize(17);
    p.setFont(subtitle);
    p.setPen(QColor(0xcf, 0xe3, 0xea));
    p.drawText(QPointF(217, 156), "Stock keeping for the small shop");

    QFont small("DejaVu Sans", 1);
    small.setPixelSize(12);
    p.setFont(small);
    p.setPen(QColor(0xa9, 0xc6, 0xd1));
    p.drawText(QPointF(22, h - 20), "Version 2.10");
    if (text.footerRight != nullptr) {
        QFont loading("DejaVu Sans", 1, QFont::Bold);
        loading.setPixelSize(13);
        p.setFont(loading);
        p.setPen(ink);
        p.drawText(QRectF(w - 222, h - 36, 200, 20), Qt::AlignRight | Qt::AlignVCenter,
                   text.footerRight);
    }
    return image;
}

// A light, quiet paper tone with a faint mark in one corner: black labels and
// the controls' own frames stay readable anywhere on it, at any stretch.
QImage DrawFormBackground() {
    const int w = 300;
    const int h = 226;
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient paper(0, 0, w, h);
    paper.setColorAt(0.0, QColor(0xf7, 0xf5, 0xef));
    paper.setColorAt(1.0, QColor(0xe4, 0xeb, 0xf0));
    p.fillRect(image.rect(), paper);

    p.save();
    p.setOpacity(0.07);
    p.translate(188, 108);
    DrawVane(p, QColor(0x1b, 0x4a, 0x5e), QColor(0x1b, 0x4a, 0x5e), 0.72);
    p.restore();
    return image;
}

// ---- Quantising ----

struct Box {
    size_t begin;
    size_t end;  // range in the pixel list
};

int Channel(QRgb c, int ch) {
    return ch == 0 ? qRed(c) : ch == 1 ? qGreen(c) : qBlue(c);
}

std::array<int, 3> Spread(const std::vector<QRgb>& px, const Box& b) {
    std::array<int, 3> lo{255, 255, 255}, hi{0, 0, 0};
    for (size_t i = b.begin; i < b.end; ++i) {
        for (int ch = 0; ch < 3; ++ch) {
            lo[ch] = std::min(lo[ch], Channel(px[i], ch));
            hi[ch] = std::max(hi[ch], Channel(px[i], ch));
        }
    }
    return {hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
}

std::vector<QRgb> MedianCut(const QImage& image) {
    std::vector<QRgb> px;
    px.reserve(size_t(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            px.push_back(image.pixel(x, y) | 0xff000000u);
        }
    }
    std::vector<Box> boxes{{0, px.size()}};
    while (boxes.size() < size_t(kColours)) {
        // Split the box whose widest channel, weighted by its population, is largest.
        size_t best = boxes.size();
        double bestScore = 0;
        int bestCh = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].end - boxes[i].begin < 2) {
                continue;
            }
            auto s = Spread(px, boxes[i]);
            int ch = int(std::max_element(s.begin(), s.end()) - s.begin());
            double score = double(s[ch]) * std::sqrt(double(boxes[i].end - boxes[i].begin));
            if (s[ch] > 0 && score > bestScore) {
                bestScore = score;
                best = i;
                bestCh = ch;
            }
        }
        if (best == boxes.size()) {
            break;
        }
        Box b = boxes[best];
        auto first = px.begin() + b.begin;
        auto mid = first + (b.end - b.begin) / 2;
        std::nth_element(first, mid, px.begin() + b.end, [bestCh](QRgb a, QRgb c) {
            return Channel(a, bestCh) < Channel(c, bestCh);
        });
        size_t m = size_t(mid - px.begin());
        boxes[best] = {b.begin, m};
        boxes.push_back({m, b.end});
    }
    std::vector<QRgb> palette;
    for (const Box& b : boxes) {
        double sum[3] = {0, 0, 0};
        for (size_t i = b.begin; i < b.end; ++i) {
            for (int ch = 0; ch < 3; ++ch) {
                sum[ch] += Channel(px[i], ch);
            }
        }
        double n = double(b.end - b.begin);
        palette.push_back(
            qRgb(int(sum[0] / n + 0.5), int(sum[1] / n + 0.5), int(sum[2] / n + 0.5)));
    }
    // The table is always full; spare entries are black and unused.
    palette.resize(kColours, qRgb(0, 0, 0));
    return palette;
}

int Nearest(const std::vector<QRgb>& palette, int r, int g, int b) {
    int best = 0;
    int bestDist = 1 << 30;
    for (int i = 0; i < int(palette.size()); ++i) {
        int dr = qRed(palette[i]) - r, dg = qGreen(palette[i]) - g, db = qBlue(palette[i]) - b;
        int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

// Floyd-Steinberg onto the palette; gives one index per pixel, rows top-down.
std::vector<uint8_t> Dither(const QImage& image, const std::vector<QRgb>& palette) {
    const int w = image.width(), h = image.height();
    std::vector<float> err(size_t(w + 2) * 2 * 3, 0.0f);
    std::vector<uint8_t> out(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        float* cur = &err[size_t(y % 2) * (w + 2) * 3];
        float* next = &err[size_t((y + 1) % 2) * (w + 2) * 3];
        std::fill(next, next + (w + 2) * 3, 0.0f);
        for (int x = 0; x < w; ++x) {
            QRgb c = image.pixel(x, y);
            float want[3] = {qRed(c) + cur[(x + 1) * 3], qGreen(c) + cur[(x + 1) * 3 + 1],
                             qBlue(c) + cur[(x + 1) * 3 + 2]};
            int v[3];
            for (int ch = 0; ch < 3; ++ch) {
                v[ch] = std::clamp(int(want[ch] + 0.5f), 0, 255);
            }
            int idx = Nearest(palette, v[0], v[1], v[2]);
            out[size_t(y) * w + x] = uint8_t(idx);
            float e[3] = {want[0] - qRed(palette[idx]), want[1] - qGreen(palette[idx]),
                          want[2] - qBlue(palette[idx])};
            for (int ch = 0; ch < 3; ++ch) {
                cur[(x + 2) * 3 + ch] += e[ch] * 7 / 16;
                next[x * 3 + ch] += e[ch] * 3 / 16;
                next[(x + 1) * 3 + ch] += e[ch] * 5 / 16;
                next[(x + 2) * 3 + ch] += e[ch] * 1 / 16;
            }
        }
    }
    return out;
}

// ---- Writing ----

void Put16(std::vector<uint8_t>& b, unsigned v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}

// An uncompressed 8-bit .bmp: file header, 40-byte info header with
// biClrUsed 0, all 256 colour entries, rows bottom-up padded to 4 bytes.
bool WriteBmp(const QString& path, int w, int h, const std::vector<QRgb>& palette,
              const std::vector<uint8_t>& indices) {
    const uint32_t stride = uint32_t(w + 3) & ~3u;
    const uint32_t bitsOffset = 14 + 40 + kColours * 4;
    const uint32_t imageSize = stride * uint32_t(h);
    std::vector<uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    Put32(b, bitsOffset + imageSize);
    Put32(b, 0);
    Put32(b, bitsOffset);
    Put32(b, 40);             // biSize
    Put32(b, uint32_t(w));    // biWidth
    Put32(b, uint32_t(h));    // biHeight (positive: bottom-up)
    Put16(b, 1);              // biPlanes
    Put16(b, 8);              // biBitCount
    Put32(b, 0);              // biCompression: BI_RGB
    Put32(b, imageSize);      // biSizeImage
    Put32(b, 2835);           // biXPelsPerMeter (72 dpi)
    Put32(b, 2835);           // biYPelsPerMeter
    Put32(b, 0);              // biClrUsed: the full table
    Put32(b, 0);              // biClrImportant
    for (QRgb c : palette) {  // RGBQUAD: blue, green, red, reserved
        b.push_back(uint8_t(qBlue(c)));
        b.push_back(uint8_t(qGreen(c)));
        b.push_back(uint8_t(qRed(c)));
        b.push_back(0);
    }
    for (int y = h - 1; y >= 0; --y) {
        const uint8_t* row = &indices[size_t(y) * w];
        b.insert(b.end(), row, row + w);
        b.resize(b.size() + (stride - uint32_t(w)), 0);
    }
    QFile f(path);
    return f.open(QIODevice::WriteOnly) &&
           f.write(reinterpret_cast<const char*>(b.data()), qint64(b.size())) == qint64(b.size());
}

bool Save(const QImage& image, const QString& path) {
    std::vector<QRgb> palette = MedianCut(image);
    std::vector<uint8_t> indices = Dither(image, palette);
    if (!WriteBmp(path, image.width(), image.height(), palette, indices)) {
        std::fprintf(stderr, "make_pictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_pictures OUTPUT_DIR [PREVIEW_DIR]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString dir = QString::fromLocal8Bit(argv[1]) + "/";
    bool ok = Save(DrawSplash({nullptr}), dir + "splash.bmp");
    ok = Save(DrawFormBackground(), dir + "form.bmp") && ok;
    ok = Save(DrawSplash({"Loading..."}), dir + "splash2.bmp") && ok;
    if (ok && argc == 3) {
        for (const char* name : {"splash", "form", "splash2"}) {
            QImage written(dir + name + ".bmp");
            ok = !written.isNull() &&
                 written.save(QString::fromLocal8Bit(argv[2]) + "/" + name + ".png") && ok;
        }
    }
    return ok ? 0 : 1;
}
