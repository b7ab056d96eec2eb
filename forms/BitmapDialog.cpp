#include "forms/BitmapDialog.h"

#include <QPaintEvent>
#include <QPainter>

#include "forms/PackedDib.h"
#include "resource_library/tavart.h"

namespace tavrin {

CBitmapDialog::CBitmapDialog(int templateId, QWidget* parent)
    : QDialog(parent), templateId_(templateId), lookup_(&TavartFindBitmap) {}

void CBitmapDialog::SetBackgroundBitmap(int bitmapId, int instance) {
    bitmapId_ = bitmapId;
    bitmapInstance_ = instance;
    update();
}

void CBitmapDialog::SetBitmapLookup(BitmapLookup lookup) {
    lookup_ = lookup;
    sourceData_ = nullptr;
    sourceSize_ = 0;
    picture_ = QImage();
    stretched_ = QImage();
    update();
}

qint64 CBitmapDialog::CachedBytes() const {
    return picture_.sizeInBytes() + stretched_.sizeInBytes();
}

const QImage& CBitmapDialog::CurrentPicture() {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    if (bitmapId_ == kNoBitmap || lookup_(bitmapInstance_, bitmapId_, &data, &size) == 0) {
        data = nullptr;
        size = 0;
    }
    if (data != sourceData_ || size != sourceSize_) {
        sourceData_ = data;
        sourceSize_ = size;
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
    QDialog::paintEvent(event);
    const QImage& picture = CurrentPicture();
    if (picture.isNull() || width() <= 0 || height() <= 0) {
        return;
    }
    const qreal ratio = devicePixelRatioF();
    const QSize target = (QSizeF(size()) * ratio).toSize();
    if (stretched_.size() != target) {
        // Whole client area, whatever the aspect ratio.
        stretched_ = picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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
    return CBitmapDialog::kNoBitmap;
}

void SetFamilyBackground(CBitmapDialog& dialog, BitmapFamily family) {
    dialog.SetBackgroundBitmap(FamilyBitmapId(family), GetInstance());
}

}  // namespace tavrin
