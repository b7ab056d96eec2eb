// A list view over rows the test gives, in a window of the test's own, with a
// host whose settings live in a temporary file.
#pragma once

#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/settings/SettingsStore.h"
#include "views/ListHost.h"
#include "views/OwnerDrawListView.h"

namespace tavrin::testing {

class TestHost : public IListHost {
public:
    explicit TestHost(const QString& dir)
        : dir_(dir.toStdString()), settings_((dir + "/settings.ini").toStdString()) {}

    // The list base needs no table; a view that asked would be a fault.
    [[noreturn]] CVendorData& Vendors() override { std::abort(); }
    [[noreturn]] CInventoryData& Inventory() override { std::abort(); }
    SettingsStore& Settings() override { return settings_; }
    ListPrintSettings PrintSettings() const override { return print; }
    std::filesystem::path DataDirectory() const override { return dir_; }

    ListPrintSettings print;

private:
    std::filesystem::path dir_;
    SettingsStore settings_;
};

// Rows come from a function, so a test can have a million of them without
// storing any; every fetch and every notification is counted.
class TestListView : public COwnerDrawListView {
public:
    using Rows = std::function<std::vector<std::string>(int)>;

    TestListView(const ListColumns& columns, IListHost& host, int rowCount, Rows rows)
        : COwnerDrawListView(columns, host), rowCount_(rowCount), rows_(std::move(rows)) {}

    int RowCount() const override { return rowCount_; }
    std::vector<std::string> RowCells(int row) const override {
        ++fetches;
        fetchedRows.push_back(row);
        return rows_(row);
    }

    void Refill(int rowCount) {
        rowCount_ = rowCount;
        RefillList();
    }

    std::function<std::optional<QColor>(int, int, bool)> colour;

    mutable int fetches = 0;
    mutable std::vector<int> fetchedRows;
    int doubleClicks = 0, rightClicks = 0, rightDoubleClicks = 0;
    std::vector<int> columnClicks;
    int selectedAtLastHandler = -2;

protected:
    std::optional<QColor> CellTextColor(int row, int column, bool selected) const override {
        return colour ? colour(row, column, selected) : std::nullopt;
    }
    void OnDoubleClick() override {
        ++doubleClicks;
        selectedAtLastHandler = SelectedRow();
    }
    void OnRightClick() override {
        ++rightClicks;
        selectedAtLastHandler = SelectedRow();
    }
    void OnRightDoubleClick() override {
        ++rightDoubleClicks;
        selectedAtLastHandler = SelectedRow();
    }
    void OnColumnClick(int column) override { columnClicks.push_back(column); }

private:
    int rowCount_;
    Rows rows_;
};

// Cells "r<row>c<column>" for every column.
inline TestListView::Rows NumberedRows(int columns) {
    return [columns](int row) {
        std::vector<std::string> cells;
        for (int c = 0; c < columns; ++c)
            cells.push_back("r" + std::to_string(row) + "c" + std::to_string(c));
        return cells;
    };
}

// A shown window holding one view.
class TestWindow {
public:
    explicit TestWindow(std::unique_ptr<TestListView> view) : view_(view.release()) {
        auto* layout = new QVBoxLayout(&window_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view_);
        window_.resize(900, 400);
        window_.show();
        (void)QTest::qWaitForWindowExposed(&window_);
    }
    TestListView& View() { return *view_; }
    QWidget& Window() { return window_; }
    // Destroys the view now (its widths are saved then).
    void DestroyView() {
        delete view_;
        view_ = nullptr;
    }

private:
    QWidget window_;
    TestListView* view_;  // owned by window_ until DestroyView
};

}  // namespace tavrin::testing
