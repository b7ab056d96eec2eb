// The base of every list view: one table of rows whose cells it paints
// itself (fixed row height, a plain fill that turns to the selection colour, a
// focus rectangle, each cell cut to its column with "..."), the columns with
// their remembered widths, the selection conventions and the list's mouse
// notifications routed to virtual handlers.
//
// Rows are not stored here: the model asks the derived view for the cells of
// a row only when that row is painted or printed, so a list of any length
// fills at once. The view borrows its host (tables, settings, print settings),
// which must outlive it. Column widths are read at the first initial update
// and written to the settings when the view is destroyed, unless the list's
// columns name no settings section.
#pragma once

#include <QColor>
#include <QTableView>

#include <optional>
#include <string>
#include <vector>

#include "reports/ListSource.h"
#include "views/ListHost.h"
#include "views/text/ListColumns.h"
#include "views/text/ListRecord.h"

namespace tavrin {

class COwnerDrawListView : public QTableView, public IListSource {
    Q_OBJECT

public:
    COwnerDrawListView(const ListColumns& columns, IListHost& host, QWidget* parent = nullptr);
    ~COwnerDrawListView() override;

    COwnerDrawListView(const COwnerDrawListView&) = delete;
    COwnerDrawListView& operator=(const COwnerDrawListView&) = delete;

    // Once per object: sets up the columns with their remembered widths, then
    // refills the list and selects row 0. Later calls do nothing.
    void OnInitialUpdate();
    bool IsInitialised() const { return initialised_; }

    // The first selected row from the top, or -1 when none is selected.
    int SelectedRow() const;
    // Adds row `row` to the selection; a row outside the list selects nothing.
    // Never scrolls; moves the focus row only when it is the first row
    // selected since the last refill.
    void SelectRow(int row);

    // What the painter draws in a cell at the column's present width: at
    // most the column's drawn characters, cut to fit with "...".
    std::string DrawnText(int row, int column) const;

    // |font height| + 6 pixels, the height of every row.
    int RowHeight() const;

    // On-screen width of a column; 0 or less hides it (nothing drawn, the
    // next column starts at the same place).
    void SetColumnWidth(int column, int width);
    // Writes the widths to the settings section of the list (if it has one).
    void SaveColumnWidths();

    // The File menu's Print, Export List and Export as CSV for this list.
    void OnFilePrint();
    void OnExportList();
    void OnExportCsv();

    // What printing and export read.
    int ColumnCount() const override;
    std::string ColumnCaption(int column) const override;
    int ColumnWidth(int column) const override;
    // RowCount() and RowCells() come from the derived view.

    const ListColumns& Columns() const { return columns_; }

protected:
    IListHost& Host() const { return host_; }

    // Refilling: the derived view brings its rows up to date and then calls
    // ResetRows(). The base version only calls ResetRows(). After a reset no
    // row is selected until the view selects one.
    virtual void RefillList();
    void ResetRows();

    // What Export as CSV writes: the list's kind (none for a list the tool
    // has no CSV of), and its rows as records in the order shown, each handed
    // to `row` (which may stop the walk).
    virtual std::optional<ListKind> RecordKind() const { return std::nullopt; }
    virtual void ForEachShownRecord(const ListRecordSink& /*row*/) const {}

    // A text colour of the view's own for one cell, or nothing for the
    // standard one (highlighted text when selected, window text otherwise).
    virtual std::optional<QColor> CellTextColor(int row, int column, bool selected) const;

    // The list's notifications. The mouse has already changed the selection
    // as a click does; handlers read SelectedRow() themselves.
    virtual void OnDoubleClick() {}
    virtual void OnRightClick() {}
    virtual void OnRightDoubleClick() {}
    virtual void OnColumnClick(int /*column*/) {}

    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void changeEvent(QEvent* event) override;

private:
    class RowModel;
    class RowDelegate;

    void ApplyRowHeight();
    std::string FitText(int row, int column, int width) const;
    // The on-screen rectangle of row `row` (in viewport coordinates), across
    // every shown column.
    QRect RowRect(int row) const;
    int FirstShownColumn() const;

    const ListColumns& columns_;
    IListHost& host_;
    RowModel* model_;  // owned by this widget (Qt parent)
    bool initialised_ = false;
    bool inDoubleClick_ = false;
    // Set by a refill until a row is selected or the focus row moves.
    bool focusFollowsSelection_ = false;
    std::vector<int> shutWidths_;  // the width a hidden column was given
};

}  // namespace tavrin
