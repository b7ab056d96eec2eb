// The forms as the desktop around them sees them: their texts readable under
// a dark desktop palette, and every field named for a screen reader.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "forms/AboutDlg.h"
#include "forms/AddItemDlg.h"
#include "forms/AddVendorDlg.h"
#include "forms/CustomerEntryDlg.h"
#include "forms/ItemsSoldDlg.h"
#include "forms/PurgeDlg.h"
#include "platform/DialogBuilder.h"
#include "platform/QtText.h"
#include "resources/DialogTemplates.h"
#include "support/Screenshots.h"

namespace tavrin {
namespace {

// A dark desktop for the life of the object, as a dark theme sets it.
class DarkDesktop {
public:
    DarkDesktop() : saved_(QApplication::palette()) {
        QPalette dark;
        for (auto [role, colour] : {std::pair{QPalette::Window, QColor(45, 45, 48)},
                                    {QPalette::WindowText, QColor(240, 240, 240)},
                                    {QPalette::Base, QColor(30, 30, 30)},
                                    {QPalette::Text, QColor(240, 240, 240)},
                                    {QPalette::Button, QColor(60, 60, 64)},
                                    {QPalette::ButtonText, QColor(240, 240, 240)}}) {
            dark.setColor(role, colour);
        }
        QApplication::setPalette(dark);
    }
    ~DarkDesktop() { QApplication::setPalette(saved_); }
    DarkDesktop(const DarkDesktop&) = delete;
    DarkDesktop& operator=(const DarkDesktop&) = delete;

private:
    QPalette saved_;
};

// The mean grey level of `image` over `area`.
int MeanGrey(const QImage& image, const QRect& area) {
    long long sum = 0;
    long long count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            sum += qGray(image.pixel(x, y));
            ++count;
        }
    }
    return count > 0 ? static_cast<int>(sum / count) : -1;
}

// The texts a form draws straight onto its picture.
std::vector<QWidget*> TextsOnThePicture(const QDialog& dialog) {
    std::vector<QWidget*> texts;
    for (QWidget* w : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        auto* label = qobject_cast<QLabel*>(w);
        const bool hasText = (label != nullptr && !label->text().isEmpty()) ||
                             qobject_cast<QCheckBox*>(w) != nullptr ||
                             qobject_cast<QRadioButton*>(w) != nullptr;
        if (hasText && w->isVisible()) {
            texts.push_back(w);
        }
    }
    return texts;
}

TEST(FormDesktop, TextsOnAPictureReadOnItUnderADarkDesktopPalette) {
    DarkDesktop dark;
    const struct {
        const char* name;
        std::function<std::unique_ptr<CBitmapDialog>()> make;
        BitmapFamily family;
    } forms[] = {
        {"vendor", [] { return std::make_unique<CAddVendorDlg>(); }, BitmapFamily::Vendor},
        {"item", [] { return std::make_unique<CAddItemDlg>(); }, BitmapFamily::Item},
        {"customer", [] { return std::make_unique<CAddCustomerDlg>(); }, BitmapFamily::Customer},
        {"sale", [] { return std::make_unique<CItemsSoldDlg>(); }, BitmapFamily::Activity},
        {"purge", [] { return std::make_unique<CPurgeDlg>(); }, BitmapFamily::Activity},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        std::unique_ptr<CBitmapDialog> dialog = form.make();
        SetFamilyBackground(*dialog, form.family);
        dialog->show();
        const QImage shown = dialog->grab().toImage();
        test::SaveScreenshot(*dialog, QStringLiteral("dark-%1").arg(form.name));
        const std::vector<QWidget*> texts = TextsOnThePicture(*dialog);
        ASSERT_FALSE(texts.empty());
        for (QWidget* w : texts) {
            const int text = qGray(w->palette().color(w->foregroundRole()).rgb());
            const int background = MeanGrey(shown, w->geometry());
            EXPECT_GE(std::abs(text - background), 100)
                << w->objectName().toStdString() << " text " << text << " on " << background;
        }
        dialog->hide();
    }

    // Without a picture of its own a dialog keeps the desktop's colours,
    // which suit the desktop's background.
    CAboutDlg about;
    about.show();
    const QImage shown = about.grab().toImage();
    for (QWidget* w : TextsOnThePicture(about)) {
        const int text = qGray(w->palette().color(w->foregroundRole()).rgb());
        EXPECT_GE(std::abs(text - MeanGrey(shown, w->geometry())), 100);
    }
}

// Dates beside the item's name in the recording forms have no label.
bool HasNoLabel(int templateId, int id) {
    return (templateId == 152 || templateId == 153 || templateId == 154) && id == 1049;
}

TEST(FormDesktop, EveryFieldIsNamedByItsLabelAndIsItsBuddy) {
    for (const DialogTemplate* t : AllDialogTemplates()) {
        SCOPED_TRACE(::testing::Message() << "template " << t->id << " \"" << t->caption << '"');
        QDialog dialog;
        BuildDialog(dialog, *t);
        const QList<QLabel*> labels = dialog.findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        for (const ControlTemplate& c : t->controls) {
            if ((c.kind != ControlKind::Edit && c.kind != ControlKind::ComboBox) ||
                HasNoLabel(t->id, c.id)) {
                continue;
            }
            QWidget* field = ControlById(dialog, c.id);
            ASSERT_NE(field, nullptr) << c.id;
            EXPECT_FALSE(field->accessibleName().isEmpty()) << "field " << c.id;
            // Named by a label, the label is its buddy; the activity query's
            // lists are named by the radio buttons that choose them.
            const bool byLabel = std::any_of(labels.begin(), labels.end(), [&](QLabel* l) {
                return l->buddy() == field && WithoutMnemonic(l->text()) == field->accessibleName();
            });
            const bool byButton = t->id == 175 && c.id != 1055;
            EXPECT_TRUE(byLabel || byButton) << "field " << c.id;
        }
    }

    const struct {
        int templateId;
        int id;
        const char* name;
    } spots[] = {
        {152, 1032, "Last Name"},  // its label comes later in the template
        {185, 1015, "Company Name"},
        {130, 1000, "Vendor Name"},
        {172, 1049, "(mm/dd/yyyy format)"},  // the label above it
        {175, 1054, "Date Range"},           // the radio button on its left
        {175, 1055, "to"},
    };
    for (const auto& spot : spots) {
        QDialog dialog;
        BuildDialog(dialog, *FindDialogTemplate(spot.templateId));
        EXPECT_EQ(ControlById(dialog, spot.id)->accessibleName().toStdString(), spot.name)
            << spot.templateId << "/" << spot.id;
    }
}

}  // namespace
}  // namespace tavrin
