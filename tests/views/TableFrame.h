// The window a list view lives in for its tests, as the main frame would
// hold it: it owns the two tables over a data directory, the settings and the
// print settings, and shows one view of the list at a time.
#pragma once

#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <filesystem>
#include <memory>

#include "data/InventoryData.h"
#include "data/VendorData.h"
#include "platform/settings/SettingsStore.h"
#include "views/ListHost.h"

namespace tavrin::testing {

template <typename View>
class TableFrame : public QWidget, public IListHost {
public:
    // Loads the tables from `dir`; the settings live in dir/settings.ini.
    TableFrame(const std::filesystem::path& dir, QSize size)
        : dir_(dir), vendors_(dir), inventory_(dir), settings_((dir / "settings.ini").string()) {
        vendors_.LoadVendors();
        inventory_.LoadInventory();
        new QVBoxLayout(this);
        resize(size);
    }

    CVendorData& Vendors() override { return vendors_; }
    CInventoryData& Inventory() override { return inventory_; }
    SettingsStore& Settings() override { return settings_; }
    ListPrintSettings PrintSettings() const override { return print_; }
    std::filesystem::path DataDirectory() const override { return dir_; }

    // A new view of the list, shown and initialised; the one before it goes.
    View& ShowList() {
        view_.reset();
        view_ = std::make_unique<View>(*this, this);
        layout()->addWidget(view_.get());
        show();
        (void)QTest::qWaitForWindowExposed(this);
        view_->OnInitialUpdate();
        return *view_;
    }
    // Destroys the view, which saves its column widths.
    void CloseView() { view_.reset(); }

private:
    std::filesystem::path dir_;
    CVendorData vendors_;
    CInventoryData inventory_;
    SettingsStore settings_;
    ListPrintSettings print_;
    std::unique_ptr<View> view_;  // last: goes before the tables
};

}  // namespace tavrin::testing
