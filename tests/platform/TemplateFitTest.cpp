// Every template of the program, built at the dialog font: each control's
// text fits its rectangle, and the dialog is fixed in size.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "platform/DialogBuilder.h"
#include "platform/QtText.h"
#include "platform/WindowHints.h"
#include "resources/DialogTemplates.h"

namespace tavrin {
namespace {

// The template's controls as built, by their index in the template.
std::map<int, QWidget*> BuiltControls(const QDialog& dialog) {
    std::map<int, QWidget*> built;
    for (QWidget* w : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QVariant index = w->property(kTemplateIndexProperty);
        if (index.isValid()) {
            built[index.toInt()] = w;
        }
    }
    return built;
}

// `count` characters of average width: the letters the base units are
// measured over, capitals and small letters in turn, so that a short text
// is no wider than a long one.
QString AverageText(int count) {
    const QString letters = QStringLiteral("AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz");
    QString text;
    for (int i = 0; i < count; ++i) {
        text += letters[i % letters.size()];
    }
    return text;
}

// Why control `c` (built as `w`) does not show its text whole; empty when it does.
QString Misfit(const ControlTemplate& c, QWidget* w) {
    const QFontMetrics fm(w->font());
    const QRect box = w->geometry();
    auto tooWide = [&](int needed) {
        return QStringLiteral("needs %1 px, has %2").arg(needed).arg(box.width());
    };
    switch (c.kind) {
        case ControlKind::StaticText: {
            auto* label = static_cast<QLabel*>(w);
            const QString text = c.recordChars > 0 ? AverageText(c.recordChars) : label->text();
            if (text.isEmpty()) {
                return {};
            }
            const int room = label->contentsRect().width();
            if (label->wordWrap()) {
                const int height = label->heightForWidth(box.width());
                if (height > box.height()) {
                    return QStringLiteral("wrapped needs %1 px high, has %2")
                        .arg(height)
                        .arg(box.height());
                }
                return {};
            }
            if (fm.height() > box.height()) {
                return QStringLiteral("needs %1 px high, has %2")
                    .arg(fm.height())
                    .arg(box.height());
            }
            const int needed = fm.horizontalAdvance(WithoutMnemonic(text));
            return needed > room ? tooWide(needed) : QString();
        }
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: {
            const int margin = w->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w);
            const int frame = w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
            const int needed =
                fm.horizontalAdvance(WithoutMnemonic(ToQString(c.text))) + 2 * (margin + frame);
            return needed > box.width() ? tooWide(needed) : QString();
        }
        case ControlKind::CheckBox:
        case ControlKind::RadioButton: {
            const int needed = w->sizeHint().width();
            return needed > box.width() ? tooWide(needed) : QString();
        }
        case ControlKind::GroupBox: {
            if (c.text.empty()) {
                return {};
            }
            const int needed = static_cast<QGroupBox*>(w)->minimumSizeHint().width();
            return needed > box.width() ? tooWide(needed) : QString();
        }
        case ControlKind::Edit: {
            auto* edit = qobject_cast<QLineEdit*>(w);
            if (edit == nullptr || edit->text().isEmpty()) {
                return {};
            }
            const int frame = w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
            // QLineEdit keeps two pixels of its own on either side.
            const int needed = fm.horizontalAdvance(edit->text()) + 2 * (frame + 2);
            return needed > box.width() ? tooWide(needed) : QString();
        }
        default:
            return {};
    }
}

// Where the text of a one-line, left-aligned label, radio button or check
// box ends, in the dialog; nothing for other controls.
std::optional<int> TextRight(const ControlTemplate& c, QWidget* w) {
    if (c.kind == ControlKind::RadioButton || c.kind == ControlKind::CheckBox) {
        return w->x() + w->sizeHint().width();
    }
    auto* label = qobject_cast<QLabel*>(w);
    if (c.kind != ControlKind::StaticText || label == nullptr || label->wordWrap() ||
        !(label->alignment() & Qt::AlignLeft) || label->text().isEmpty()) {
        return std::nullopt;
    }
    const QString text = c.recordChars > 0 ? AverageText(c.recordChars) : label->text();
    return w->x() + label->contentsRect().left() +
           QFontMetrics(w->font()).horizontalAdvance(WithoutMnemonic(text));
}

TEST(TemplateFit, EveryTemplateIsRegisteredUnderItsOwnId) {
    const auto all = AllDialogTemplates();
    ASSERT_FALSE(all.empty());
    for (const DialogTemplate* t : all) {
        EXPECT_EQ(FindDialogTemplate(t->id), t) << t->id;
    }
}

TEST(TemplateFit, EveryControlShowsItsWholeTextAtTheDialogFont) {
    for (const DialogTemplate* t : AllDialogTemplates()) {
        SCOPED_TRACE(::testing::Message() << "template " << t->id << " \"" << t->caption << '"');
        QDialog dialog;
        BuildDialog(dialog, *t);
        const auto built = BuiltControls(dialog);
        ASSERT_EQ(built.size(), t->controls.size());
        for (const auto& [index, w] : built) {
            const ControlTemplate& c = t->controls[static_cast<std::size_t>(index)];
            const QString misfit = Misfit(c, w);
            EXPECT_TRUE(misfit.isEmpty())
                << "control " << index << " (id " << c.id << ") \""
                << (c.recordChars > 0 ? "record text" : c.text) << "\": " << misfit.toStdString();
        }
    }
}

TEST(TemplateFit, NoTextRunsUpToTheControlOnItsRight) {
    for (const DialogTemplate* t : AllDialogTemplates()) {
        SCOPED_TRACE(::testing::Message() << "template " << t->id << " \"" << t->caption << '"');
        QDialog dialog;
        BuildDialog(dialog, *t);
        const auto built = BuiltControls(dialog);
        // Four dialog units (one average character) keep a text clear of what
        // follows it.
        const int gap = DialogUnitsToPixels(ComputeBaseUnits(dialog.font()), 0, 0, 4, 0).width();
        for (const auto& [index, w] : built) {
            const ControlTemplate& c = t->controls[static_cast<std::size_t>(index)];
            const std::optional<int> right = TextRight(c, w);
            if (!right) {
                continue;
            }
            for (const auto& [otherIndex, other] : built) {
                const ControlKind kind = t->controls[static_cast<std::size_t>(otherIndex)].kind;
                const QRect r = other->geometry();
                if (other == w || kind == ControlKind::Frame || kind == ControlKind::GroupBox ||
                    r.left() <= w->x() || r.top() > w->geometry().bottom() || r.bottom() < w->y()) {
                    continue;
                }
                EXPECT_GE(r.left() - *right, gap) << "control " << index << " \"" << c.text
                                                  << "\" runs up to control " << otherIndex;
            }
        }
    }
}

// A combo's template height holds the closed box and the dropped-down list;
// the list shows as many rows of one font line as fit in the rest.
TEST(TemplateFit, EveryComboDropsTheRowsItsTemplateGives) {
    for (const DialogTemplate* t : AllDialogTemplates()) {
        SCOPED_TRACE(::testing::Message() << "template " << t->id << " \"" << t->caption << '"');
        QDialog dialog;
        BuildDialog(dialog, *t);
        const DialogBaseUnits units = ComputeBaseUnits(dialog.font());
        for (const auto& [index, w] : BuiltControls(dialog)) {
            const ControlTemplate& c = t->controls[static_cast<std::size_t>(index)];
            auto* combo = qobject_cast<QComboBox*>(w);
            if (c.kind != ControlKind::ComboBox || combo == nullptr) {
                continue;
            }
            const int drop =
                DialogUnitsToPixels(units, c.x, c.y, c.cx, c.cy).height() - combo->height();
            const int line = QFontMetrics(combo->font()).height();
            EXPECT_EQ(combo->maxVisibleItems(), std::max(1, drop / line)) << "combo " << c.id;

            // Dropped down over a long list, that many rows show.
            for (int i = 0; i < 30; ++i) {
                combo->addItem(QStringLiteral("Entry %1").arg(i));
            }
            dialog.show();
            combo->showPopup();
            QAbstractItemView* view = combo->view();
            const int rowHeight = view->sizeHintForRow(0);
            ASSERT_GT(rowHeight, 0);
            EXPECT_EQ(view->viewport()->height() / rowHeight, combo->maxVisibleItems())
                << "combo " << c.id;
            combo->hidePopup();
        }
    }
}

TEST(TemplateFit, EveryTemplateDialogIsFixedInSizeAndCannotBeMaximised) {
    for (const DialogTemplate* t : AllDialogTemplates()) {
        QDialog dialog;
        BuildDialog(dialog, *t);
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << t->id;
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint) << t->id;
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint) << t->id;
        // On X11 the window manager is told to offer neither resizing nor
        // maximising (Qt alone would allow resizing).
        dialog.show();
        MotifHints hints;
        if (ReadMotifHints(dialog, hints)) {
            EXPECT_EQ(hints.functions & (MotifBits::FuncMaximize | MotifBits::FuncResize), 0u)
                << t->id;
            EXPECT_EQ(hints.decorations & MotifBits::DecorResizeHandle, 0u) << t->id;
        }
    }
}

}  // namespace
}  // namespace tavrin
