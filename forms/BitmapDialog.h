#pragma once
// CBitmapDialog: a dialog that paints one picture of the picture library,
// stretched over its whole client area, behind its controls. The creator names
// the picture (SetBackgroundBitmap) before showing the dialog; until then, or
// when the library holds no such picture, only the ordinary background shows.
// Its controls and its OK/validate/close flow are TemplateDialog's; this
// class only paints. At most one converted and one stretched copy are kept
// per dialog.

#include <QImage>

#include <cstddef>

#include "platform/TemplateDialog.h"

namespace tavrin {

// How a dialog finds a picture's packed bytes; the picture library's lookup
// unless a test supplies its own.
using BitmapLookup = int (*)(int instance, int id, const unsigned char** data, std::size_t* size);

class CBitmapDialog : public TemplateDialog {
    Q_OBJECT

public:
    static constexpr int kNoBitmap = -1;

    // A form: its controls are built from `tmpl`.
    CBitmapDialog(const DialogTemplate& tmpl, QWidget* parent);
    // A picture window with no controls (the splash window).
    CBitmapDialog(int templateId, QWidget* parent);
    CBitmapDialog(const CBitmapDialog&) = delete;
    CBitmapDialog& operator=(const CBitmapDialog&) = delete;

    // Names the picture to paint: its id and the library instance that holds it.
    void SetBackgroundBitmap(int bitmapId, int instance);

    int BitmapId() const { return bitmapId_; }
    int BitmapInstance() const { return bitmapInstance_; }

    // Tests only: where pictures are looked up.
    void SetBitmapLookup(BitmapLookup lookup);
    // Bytes held by the dialog's picture copies; for checking they don't grow.
    qint64 CachedBytes() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The picture as looked up at this paint, converted and without its last
    // column and row; null when there is nothing to paint.
    const QImage& CurrentPicture();
    // Gives the texts drawn straight onto the picture (labels, check boxes,
    // radio buttons, group titles) a colour that reads on it, whatever the
    // desktop's palette; with no picture they keep the desktop's colours.
    void FitTextToPicture();

    int bitmapId_ = kNoBitmap;
    int bitmapInstance_ = 0;
    BitmapLookup lookup_;

    // The library's bytes are fixed for the run, so the converted picture is
    // reused while a lookup gives the same bytes; the stretched copy while the
    // size is the same too.
    const unsigned char* sourceData_ = nullptr;
    std::size_t sourceSize_ = 0;
    QImage picture_;
    QImage stretched_;
};

// The families of pictures the forms ask for.
enum class BitmapFamily { Vendor, Item, Customer, Activity, Splash };

// Asks the picture library for the family's picture id, anew at every call.
int FamilyBitmapId(BitmapFamily family);

// What every form's creator does: the library's instance and the family's id,
// both asked of the library now.
void SetFamilyBackground(CBitmapDialog& dialog, BitmapFamily family);

}  // namespace tavrin
