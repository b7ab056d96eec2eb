/*
 * Copies seven flags to or from their check boxes, the direction being set by the exchange; a flag
 * whose control is not found keeps its value.
 */
#include "forms/ToolbarsDlg.h"

#include "resources/DialogTemplates.h"

namespace tavrin {

CToolbarsDlg::CToolbarsDlg(QWidget* parent) : TemplateDialog(ToolbarsDialogTemplate(), parent) {}

void CToolbarsDlg::DoDataExchange(DataExchange& dx) {
    using namespace toolbars_dialog;
    dx.Check(kViewBar, viewBar);
    dx.Check(kVendorBar, vendorBar);
    dx.Check(kItemBar, itemBar);
    dx.Check(kActivityBar, activityBar);
    dx.Check(kCustomerBar, customerBar);
    dx.Check(kFileBar, fileBar);
    dx.Check(kStatusBar, statusBar);
}

}  // namespace tavrin
