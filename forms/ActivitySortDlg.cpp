/*
 * Carries the checked sort button to and from `choice` through one radio exchange, run after the
 * base class's own exchanges.
 */
#include "forms/ActivitySortDlg.h"

#include "resources/ActivityListTemplates.h"

namespace tavrin {

CActivitySortDlg::CActivitySortDlg(QWidget* parent)
    : CFormDialog(ActivitySortDialogTemplate(), parent) {}

void CActivitySortDlg::DoDataExchange(DataExchange& dx) {
    CFormDialog::DoDataExchange(dx);
    dx.Radio(activity_list_ids::kSortByItem, choice);
}

}  // namespace tavrin
