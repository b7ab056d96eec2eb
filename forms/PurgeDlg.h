// CPurgeDlg: asks for the date before which every activity is purged. The
// creator sets `date`, gives the form its picture, runs DoModal and reads
// `date` back on OK; a date of more than 10 characters is refused and the
// form stays open.
#pragma once

#include <string>

#include "forms/BitmapDialog.h"

namespace tavrin {

class DataExchange;

class CPurgeDlg : public CBitmapDialog {
    Q_OBJECT
public:
    static constexpr int kMaxDate = 10;

    explicit CPurgeDlg(QWidget* parent = nullptr);

    // MsgResult::Ok or MsgResult::Cancel.
    int DoModal();
    bool UpdateData(bool saveAndValidate);

    void accept() override;

    std::string date;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void DoDataExchange(DataExchange& dx);

    bool initialized_ = false;
};

}  // namespace tavrin
