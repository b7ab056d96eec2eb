#include "forms/FormDialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

namespace tavrin {

namespace {

// The templates fit their texts at the dialog face (see DialogFontFor), but
// where that face is missing a wider one stands in, and a one-line label or a
// radio button can be too short for its own text. Such a control grows to the
// right (up to the form's edge) instead of losing the end of its text;
// nothing moves and nothing shrinks.
void FitOneLineTexts(QDialog& dialog) {
    const int right = dialog.width() - 2;
    for (QWidget* w : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        int needed = 0;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QFontMetrics metrics(label->font());
            if (label->height() >= 2 * metrics.height() || label->text().isEmpty()) {
                continue;  // room for several lines: wrapping is its layout
            }
            needed = metrics.horizontalAdvance(label->text()) + 2 * label->margin() + 2;
            if (needed > label->width()) {
                label->setWordWrap(false);
            }
        } else if (qobject_cast<QRadioButton*>(w) != nullptr ||
                   qobject_cast<QCheckBox*>(w) != nullptr) {
            needed = w->sizeHint().width();
        } else {
            continue;
        }
        if (needed > w->width()) {
            w->resize(std::min(needed, std::max(w->width(), right - w->x())), w->height());
        }
    }
}

}  // namespace

CFormDialog::CFormDialog(const DialogTemplate& tmpl, QWidget* parent)
    : CBitmapDialog(tmpl, parent) {
    FitOneLineTexts(*this);
}

}  // namespace tavrin
