// CPurgeDlg: asks for the date before which every activity is purged. The
// creator sets `date`, gives the form its picture, runs DoModal and reads
// `date` back on OK; a date of more than 10 characters is refused and the
// form stays open.
#pragma once

#include <string>

#include "forms/FormDialog.h"

namespace tavrin {

class CPurgeDlg : public CFormDialog {
    Q_OBJECT
public:
    static constexpr int kMaxDate = 10;

    explicit CPurgeDlg(QWidget* parent = nullptr);

    std::string date;

protected:
    void DoDataExchange(DataExchange& dx) override;
};

}  // namespace tavrin
