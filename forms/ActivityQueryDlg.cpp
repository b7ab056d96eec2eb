#include "forms/ActivityQueryDlg.h"

#include <QComboBox>
#include <QStringList>

#include <ctime>

#include "data/Dates.h"
#include "data/FixedText.h"
#include "forms/DateTexts.h"
#include "platform/QtText.h"
#include "resources/ActivityListTemplates.h"

namespace tavrin {

using namespace activity_list_ids;

CActivityQueryDlg::CActivityQueryDlg(QWidget* parent)
    : CFormDialog(ActivityQueryDialogTemplate(), parent) {}

void CActivityQueryDlg::SetItemList(std::span<const ItemRecord> items) {
    items_ = items;
}

void CActivityQueryDlg::DoDataExchange(DataExchange& dx) {
    CFormDialog::DoDataExchange(dx);
    dx.Radio(kQueryByItem, choice);
    dx.ComboText(kQueryType, activityType);
    // The dates are only criteria of a date-range query; only then must they
    // read, or the query would show nothing without saying why.
    const bool datesCount = choice == kByDate;
    for (auto [id, date] :
         {std::pair{kQueryFromDate, &fromDate}, std::pair{kQueryToDate, &toDate}}) {
        if (dx.Failed()) {
            return;
        }
        dx.Text(id, *date);
        dx.MaxChars(*date, kMaxDate);
        std::time_t parsed = 0;
        if (dx.SaveAndValidate() && !dx.Failed() && datesCount &&
            ParseDate(*date, parsed) == kNotDone) {
            dx.Fail(id, NotADateText(*date));
        }
    }
}

void CActivityQueryDlg::OnInitDialog() {
    // The type entries must be there before the exchange selects one.
    auto* types = ControlAs<QComboBox>(kQueryType);
    for (const char* text : kActivityTypeTexts) {
        ComboInsertString(types, -1, text);
    }
    CFormDialog::OnInitDialog();
    // One insertion for the whole list: a shop may stock a hundred thousand
    // items. Appended in table order, whatever the list's sorted style.
    QStringList names;
    names.reserve(static_cast<qsizetype>(items_.size()));
    for (const ItemRecord& item : items_) {
        names.append(ToQString(FieldText(item.itemName)));
    }
    auto* list = ControlAs<QComboBox>(kQueryItem);
    list->addItems(names);
    list->setCurrentIndex(names.isEmpty() ? -1 : 0);
}

void CActivityQueryDlg::accept() {
    const auto* list = ControlAs<QComboBox>(kQueryItem);
    selectedItem = list->currentIndex();
    CFormDialog::accept();
}

}  // namespace tavrin
