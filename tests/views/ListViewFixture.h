// A list view over rows the test gives, shown in the list-view host.
#pragma once

#include <QHeaderView>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/ListViewHost.h"
#include "views/OwnerDrawListView.h"

namespace tavrin::testing {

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

// One view shown in the host's window, for as long as this lives.
class TestWindow {
public:
    TestWindow(ListViewHost& host, std::unique_ptr<TestListView> view)
        : host_(host), view_(host.Place(std::move(view))) {}
    ~TestWindow() { host_.CloseView(); }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    TestListView& View() { return view_; }
    QWidget& Window() { return host_; }

private:
    ListViewHost& host_;
    TestListView& view_;
};

}  // namespace tavrin::testing
