/*
 * Paints a library picture behind a dialog's controls and picks a text colour that contrasts with
 * it. Both jobs get the picture from CurrentPicture, which looks it up each time but converts it
 * again only when the bytes' address or size changes. Painting then keeps a copy stretched to the
 * window, dropped whenever the source changes. Naming a picture or replacing the lookup refits the
 * text colours and asks for a repaint.
 */
#include "forms/BitmapDialog.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

#include "forms/PackedDib.h"
#include "resource_library/tavart.h"

namespace tavrin {
namespace {

// The mean grey level of a picture, 0 (black) to 255 (white).
int MeanLightness(const QImage& picture) {
    // With 32 bits per pixel, each scan line can be read as an array of QRgb.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    // A 32-bit sum could overflow: ten million white pixels add up to 2,550,000,000.
    long long sum = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            sum += qGray(line[x]);
        }
    }
    const long long count = static_cast<long long>(rgb.width()) * rgb.height();
    // An empty picture counts as white, which also avoids dividing by zero.
    return count > 0 ? static_cast<int>(sum / count) : 255;
}

}  // namespace

CBitmapDialog::CBitmapDialog(const DialogTemplate& tmpl, QWidget* parent)
    : TemplateDialog(tmpl, parent), lookup_(&TavartFindBitmap) {}

CBitmapDialog::CBitmapDialog(int templateId, QWidget* parent)
    : TemplateDialog(templateId, parent), lookup_(&TavartFindBitmap) {}

void CBitmapDialog::SetBackgroundBitmap(int bitmapId, int instance) {
    bitmapId_ = bitmapId;
    bitmapInstance_ = instance;
    FitTextToPicture();
    update();
}

void CBitmapDialog::SetBitmapLookup(BitmapLookup lookup) {
    lookup_ = lookup;
    // The cache is keyed on address and size, so it is cleared in case the new lookup returns the
    // same pair with other contents.
    sourceData_ = nullptr;
    sourceSize_ = 0;
    picture_ = QImage();
    stretched_ = QImage();
    FitTextToPicture();
    update();
}

void CBitmapDialog::FitTextToPicture() {
    const QImage& picture = CurrentPicture();
    if (picture.isNull()) {
        setPalette(QPalette());  // the desktop's colours over the desktop's background
        return;
    }
    // A mean of 128 gives black text and 127 white; disabled text gets a grey nearer the middle on
    // either side.
    const bool light = MeanLightness(picture) >= 128;
    QPalette colours;
    colours.setColor(QPalette::Active, QPalette::WindowText, light ? Qt::black : Qt::white);
    colours.setColor(QPalette::Inactive, QPalette::WindowText, light ? Qt::black : Qt::white);
    colours.setColor(QPalette::Disabled, QPalette::WindowText,
                     light ? QColor(96, 96, 96) : QColor(176, 176, 176));
    setPalette(colours);
}

qint64 CBitmapDialog::CachedBytes() const {
    return picture_.sizeInBytes() + stretched_.sizeInBytes();
}

const QImage& CBitmapDialog::CurrentPicture() {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    // With no picture named the lookup isn't called. A failed lookup is reduced to null and 0, so
    // whatever it wrote is ignored.
    if (bitmapId_ == kNoBitmap || lookup_(bitmapInstance_, bitmapId_, &data, &size) == 0) {
        data = nullptr;
        size = 0;
    }
    if (data != sourceData_ || size != sourceSize_) {
        sourceData_ = data;
        sourceSize_ = size;
        // The stretched copy is otherwise checked only by size, so it must go when the source
        // changes.
        stretched_ = QImage();
        const QImage whole = PackedDibToImage(data, size);
        // The last column and row are never part of the picture that is shown;
        // a picture too small to lose them shows nothing.
        picture_ = whole.width() > 1 && whole.height() > 1
                       ? whole.copy(0, 0, whole.width() - 1, whole.height() - 1)
                       : QImage();
    }
    return picture_;
}

void CBitmapDialog::paintEvent(QPaintEvent* event) {
    TemplateDialog::paintEvent(event);
    const QImage& picture = CurrentPicture();
    if (picture.isNull() || width() <= 0 || height() <= 0) {
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // The copy is made in device pixels: a 400 x 300 window at ratio 1.5 needs 600 x 450.
    const QSize target = (QSizeF(size()) * ratio).toSize();
    if (stretched_.size() != target) {
        // Whole client area, whatever the aspect ratio.
        stretched_ = picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Marks the copy as high resolution, so drawing it at the origin covers the window's
        // logical size, not 1.5 times that.
        stretched_.setDevicePixelRatio(ratio);
    }
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), stretched_);
}

int FamilyBitmapId(BitmapFamily family) {
    switch (family) {
        case BitmapFamily::Vendor:
            return GetMbosID();
        case BitmapFamily::Item:
        case BitmapFamily::Customer:
            return GetGraffitiID();
        case BitmapFamily::Activity:
            return GetFishtankID();
        case BitmapFamily::Splash:
            return GetSplashID();
    }
    // Reached only by a value outside the enumeration, which then paints no picture.
    return CBitmapDialog::kNoBitmap;
}

void SetFamilyBackground(CBitmapDialog& dialog, BitmapFamily family) {
    dialog.SetBackgroundBitmap(FamilyBitmapId(family), GetInstance());
}

}  // namespace tavrin
