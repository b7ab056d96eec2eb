// The window a list view lives in for its tests, as the main frame would
// hold it: it owns the two tables over a data directory, the settings (in
// dir/settings.ini) and the print settings, and shows one view at a time.
// The view goes before the tables; a retired view stays until the next one
// is closed, as the frame keeps a view whose command is still running.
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
#include "views/OwnerDrawListView.h"

namespace tavrin::testing {

class ListViewHost : public QWidget, public IListHost {
public:
    // Loads the tables from `dir` (an empty directory gives empty tables).
    ListViewHost(const std::filesystem::path& dir, QSize size)
        : dir_(dir), vendors_(dir), inventory_(dir), settings_((dir / "settings.ini").string()) {
        (void)vendors_.LoadVendors();
        (void)inventory_.LoadInventory();
        new QVBoxLayout(this);
        resize(size);
    }

    CVendorData& Vendors() override { return vendors_; }
    CInventoryData& Inventory() override { return inventory_; }
    SettingsStore& Settings() override { return settings_; }
    ListPrintSettings PrintSettings() const override { return print; }
    std::filesystem::path DataDirectory() const override { return dir_; }

    // Puts `view` in the window in place of the one shown, and shows the
    // window; the view is not initialised.
    template <typename View>
    View& Place(std::unique_ptr<View> view) {
        view_.reset();
        View& typed = *view;
        view_ = std::move(view);
        layout()->addWidget(view_.get());
        // A child added to a shown window would only show at the next event
        // loop turn.
        view_->show();
        show();
        (void)QTest::qWaitForWindowExposed(this);
        return typed;
    }
    // The same, then initialised as the frame does.
    template <typename View>
    View& Show(std::unique_ptr<View> view) {
        View& typed = Place(std::move(view));
        typed.OnInitialUpdate();
        return typed;
    }
    // A new view of the list, made as the frame makes it.
    template <typename View>
    View& ShowList() {
        return Show(std::make_unique<View>(*this, this));
    }
    // Hides the view shown and keeps it until CloseView.
    void RetireView() {
        if (!view_)
            return;
        view_->hide();
        retired_ = std::move(view_);
    }
    // Destroys the views, which save their column widths.
    void CloseView() {
        view_.reset();
        retired_.reset();
    }

    ListPrintSettings print;

private:
    std::filesystem::path dir_;
    CVendorData vendors_;
    CInventoryData inventory_;
    SettingsStore settings_;
    std::unique_ptr<COwnerDrawListView> retired_;
    std::unique_ptr<COwnerDrawListView> view_;  // last: goes before the tables
};

}  // namespace tavrin::testing
