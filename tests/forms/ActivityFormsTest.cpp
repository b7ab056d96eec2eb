// The activity list's query and sort forms on their own: what they show when
// they open and what they hand back.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "data/FixedText.h"
#include "forms/ActivityQueryDlg.h"
#include "forms/ActivitySortDlg.h"
#include "platform/MessageBox.h"
#include "resources/ActivityListTemplates.h"
#include "support/NextDialog.h"

namespace tavrin {
namespace {

using namespace activity_list_ids;
using test::OnNextDialog;

// Asks for a QAbstractButton so that one helper serves both the push buttons and the radio buttons
// of these forms.
void Press(const QDialog& dialog, int id) {
    QTest::mouseClick(ControlAs<QAbstractButton>(dialog, id), Qt::LeftButton);
}

ItemRecord Named(const char* name) {
    ItemRecord item = ZeroRecord<ItemRecord>();
    SetField(item.itemName, name);
    return item;
}

TEST(ActivityFormsTest, QueryFormSelectsTheTypeByPrefixAndListsItemsInTheOrderGiven) {
    MessageBox::TestScope messages;
    // Bolt and bolt differ only in case and Nut comes first, so a form that sorted or merged the
    // names would fail the count or the position checks below.
    const ItemRecord items[] = {Named("Nut"), Named("Bolt"), Named("bolt")};
    const struct {
        const char* type;
        int shown;  // index in the type list
        // The form hands back the full text of the list entry and not what it was given: "so"
        // selects entry 2 and comes back as "SOLD".
        const char* handedBack;
    } cases[] = {
        {"ORDERED", 0, "ORDERED"},
        {"RECEIVED", 1, "RECEIVED"},
        {"so", 2, "SOLD"},
    };
    for (const auto& c : cases) {
        CActivityQueryDlg dlg;
        dlg.SetItemList(items);
        dlg.choice = CActivityQueryDlg::kByType;
        dlg.fromDate = "1/1/1997";
        dlg.toDate = "2/1/1997";
        dlg.activityType = c.type;
        // Set up before DoModal, which returns only when the form has closed; the lambda does its
        // checks and presses while the form is open.
        OnNextDialog next([&](QDialog& d) {
            EXPECT_EQ(ControlAs<QComboBox>(d, kQueryType)->currentIndex(), c.shown) << c.type;
            EXPECT_TRUE(ControlAs<QRadioButton>(d, kQueryByType)->isChecked());
            auto* names = ControlAs<QComboBox>(d, kQueryItem);
            ASSERT_EQ(names->count(), 3);
            EXPECT_EQ(names->itemText(0), "Nut");
            EXPECT_EQ(names->itemText(2), "bolt");
            EXPECT_EQ(names->currentIndex(), 0);
            names->setCurrentIndex(2);
            Press(d, kIdOk);
        });
        ASSERT_EQ(dlg.DoModal(), MsgResult::Ok);
        EXPECT_EQ(dlg.selectedItem, 2);
        // Picking another item in the list above does not turn the choice from type to item.
        EXPECT_EQ(dlg.choice, CActivityQueryDlg::kByType);
        EXPECT_EQ(dlg.activityType, c.handedBack);
        EXPECT_EQ(dlg.fromDate, "1/1/1997");
        EXPECT_EQ(dlg.toDate, "2/1/1997");
    }
}

TEST(ActivityFormsTest, CancelHandsNothingBackAndTheSortFormReadsItsRadios) {
    CActivityQueryDlg query;
    query.choice = CActivityQueryDlg::kByItem;
    query.fromDate = "1/1/1997";
    OnNextDialog cancel([](QDialog& d) {
        // Both the choice and a date are changed before Cancel, so a leak of either one shows in
        // the checks after DoModal.
        Press(d, kQueryByDate);
        ControlAs<QLineEdit>(d, kQueryFromDate)->setText(QStringLiteral("5/5/1997"));
        Press(d, kIdCancel);
    });
    EXPECT_EQ(query.DoModal(), MsgResult::Cancel);
    EXPECT_EQ(query.choice, CActivityQueryDlg::kByItem);
    EXPECT_EQ(query.fromDate, "1/1/1997");
    // The test never sets this member: -1 is what it holds when no item has been handed back.
    EXPECT_EQ(query.selectedItem, -1);

    CActivitySortDlg sort;
    // The choice is the position of a radio button counted from 0: 2 opens on the date, and
    // pressing the type button gives 1.
    sort.choice = 2;
    OnNextDialog pick([](QDialog& d) {
        EXPECT_TRUE(ControlAs<QRadioButton>(d, kSortByDate)->isChecked());
        Press(d, kSortByType);
        Press(d, kIdOk);
    });
    ASSERT_EQ(sort.DoModal(), MsgResult::Ok);
    EXPECT_EQ(sort.choice, 1);
}

}  // namespace
}  // namespace tavrin
