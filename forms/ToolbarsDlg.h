// CToolbarsDlg: one check box per toolbar and one for the status bar. The
// creator ticks the bars that are visible, runs DoModal and, on OK, shows and
// hides the bars as the members then say.
#pragma once

#include "platform/TemplateDialog.h"

namespace tavrin {

class CToolbarsDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit CToolbarsDlg(QWidget* parent = nullptr);

    bool viewBar = false;
    bool vendorBar = false;
    bool itemBar = false;
    bool activityBar = false;
    bool customerBar = false;
    bool fileBar = false;
    bool statusBar = false;

protected:
    void DoDataExchange(DataExchange& dx) override;
};

}  // namespace tavrin
