/*
 * Ties `index` to the radio group that begins at kSortByName, for both filling and reading the
 * form.
 */
#include "forms/ItemSortDlg.h"

#include "resources/ItemTemplates.h"

namespace tavrin {

CItemSortDlg::CItemSortDlg(QWidget* parent) : CFormDialog(ItemSortDialogTemplate(), parent) {}

void CItemSortDlg::DoDataExchange(DataExchange& dx) {
    CFormDialog::DoDataExchange(dx);
    dx.Radio(item_ids::kSortByName, index);
}

}  // namespace tavrin
