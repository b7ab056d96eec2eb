/*
 * Draws a list whose rows come from a derived view's virtual methods, and keeps its column widths
 * in the settings. The model asks RowCells for one row at a time; the delegate cuts each text to
 * its column and lets CellTextColor override the colour. OnInitialUpdate must run after
 * construction: it restores the widths, fills the list and selects the first row. From then on a
 * change in the data reaches the screen through RefillList, which has to end in ResetRows so that
 * the count and the kept cells are renewed. Selection and focus row are separate, and the first
 * SelectRow after a refill joins them.
 */
#include "views/OwnerDrawListView.h"

#include <QAbstractTableModel>
#include <QFontInfo>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cstdlib>

#include "platform/FocusRect.h"
#include "platform/QtText.h"
#include "platform/settings/ProfileSettings.h"
#include "reports/ListPrint.h"
#include "views/CellFit.h"

namespace tavrin {

// The rows as Qt sees them. The row count is taken at each reset and the cells
// of one row are kept, so painting a row's columns asks the view once.
class COwnerDrawListView::RowModel : public QAbstractTableModel {
public:
    // The view is the Qt parent and so deletes the model, but only after the view's own destructor
    // body, which still resets it.
    explicit RowModel(COwnerDrawListView& view) : QAbstractTableModel(&view), view_(view) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        // Qt also asks for the children of a cell. In a flat table a cell has none, so a valid
        // parent gives 0.
        return parent.isValid() ? 0 : rows_;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(view_.columns_.columns.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        // Only the text is answered here; fill, font and colours are the delegate's work.
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return ToQString(Cell(index.row(), index.column()));
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= columnCount())
            return {};
        return ToQString(view_.columns_.columns[static_cast<std::size_t>(section)].caption);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    // Painting row 3 across five columns calls RowCells once, for the first column asked. The
    // reference returned leads into the kept row, so it lasts only until another row is asked for
    // or the model is reset. A column beyond the cells the view supplied gives the empty string.
    const std::string& Cell(int row, int column) const {
        static const std::string kEmpty;
        if (row != cachedRow_) {
            cached_ = view_.RowCells(row);
            cachedRow_ = row;
        }
        return column >= 0 && static_cast<std::size_t>(column) < cached_.size()
                   ? cached_[static_cast<std::size_t>(column)]
                   : kEmpty;
    }

    // Forgets the rows and takes `rows` as the new count.
    void Reset(int rows) {
        // The begin and end calls enclose the change so that Qt drops its selection, its current
        // index and its layout for the old rows.
        beginResetModel();
        rows_ = std::max(rows, 0);
        // No row number equals -1, so the next Cell call fetches afresh. Without this, the same
        // row number could go on showing the record it stood for before.
        cachedRow_ = -1;
        cached_.clear();
        endResetModel();
    }

private:
    COwnerDrawListView& view_;
    int rows_ = 0;
    // Mutable because Qt asks through const methods, and the first request for a row has to store
    // its cells.
    mutable int cachedRow_ = -1;
    mutable std::vector<std::string> cached_;
};

// Paints one cell: the row's fill, then the text cut to the column.
class COwnerDrawListView::RowDelegate : public QStyledItemDelegate {
public:
    explicit RowDelegate(COwnerDrawListView& view) : QStyledItemDelegate(&view), view_(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = view_.palette();
        // The list shows its selection the same with or without the focus.
        painter->fillRect(
            option.rect,
            palette.color(QPalette::Active, selected ? QPalette::Highlight : QPalette::Base));
        const int column = index.column();
        const int width = option.rect.width();
        if (width <= 0)
            return;
        // Goes through the same FitText as DrawnText, so DrawnText reports what is painted at the
        // column's present width.
        const std::string fitted = view_.FitText(index.row(), column, width);

        QColor colour =
            palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text);
        // A colour from the view wins over the palette on selected rows too, which is why the view
        // is told whether the row is selected.
        if (std::optional<QColor> own = view_.CellTextColor(index.row(), column, selected))
            colour = *own;

        const QRect room(option.rect.left() + kCellTextInset, option.rect.top(),
                         CellTextRoom(width), option.rect.height());
        // One painter serves many cells, so the clip, font and pen set here are put back before
        // the next cell is drawn.
        painter->save();
        painter->setClipRect(room);
        painter->setFont(view_.font());
        painter->setPen(colour);
        painter->drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          ToQString(fitted));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), view_.RowHeight()};
    }

private:
    COwnerDrawListView& view_;
};

// The model starts with no rows, and none are asked for here: a virtual call from this constructor
// would not reach the derived view. Columns get their default widths for now; the remembered ones
// come with OnInitialUpdate.
COwnerDrawListView::COwnerDrawListView(const ListColumns& columns, IListHost& host, QWidget* parent)
    : QTableView(parent),
      columns_(columns),
      host_(host),
      model_(new RowModel(*this)),
      shutWidths_(columns.columns.size(), 0) {
    setModel(model_);
    setItemDelegate(new RowDelegate(*this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Tab leaves the list for the next control instead of walking from cell to cell.
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    verticalHeader()->hide();
    // The user cannot drag rows taller or shorter; ApplyRowHeight alone decides.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    QHeaderView* header = horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    header->setSectionsClickable(true);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Columns may be made as narrow as the user likes; a remembered width
    // must come back as it was stored.
    header->setMinimumSectionSize(1);
    // A header click is a column click only: it must not select the column.
    disconnect(header, &QHeaderView::sectionPressed, this, nullptr);
    disconnect(header, &QHeaderView::sectionEntered, this, nullptr);
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int column) { OnColumnClick(column); });
    for (std::size_t i = 0; i < columns_.columns.size(); ++i)
        setColumnWidth(static_cast<int>(i), columns_.columns[i].defaultWidth);

    ApplyRowHeight();
}

COwnerDrawListView::~COwnerDrawListView() {
    // Widths are saved only once the remembered ones were read. A view destroyed before
    // OnInitialUpdate would otherwise overwrite them with the defaults.
    if (initialised_)
        SaveColumnWidths();
    // The derived view's rows are gone by now: nothing may ask for them.
    model_->Reset(0);
}

void COwnerDrawListView::OnInitialUpdate() {
    // A second call does nothing, so widths changed by the user and the present selection stay.
    if (initialised_)
        return;
    initialised_ = true;
    const std::vector<int> defaults = columns_.DefaultWidths();
    const std::string section = columns_.settingsSection;
    // A column set without a settings section has nothing remembered and takes its defaults.
    const std::vector<int> widths =
        section.empty() ? defaults : ReadColumnWidths(host_.Settings(), section, defaults);
    // SetColumnWidth, not Qt's setColumnWidth, because a remembered width of zero or less stands
    // for a hidden column.
    for (std::size_t i = 0; i < widths.size(); ++i)
        SetColumnWidth(static_cast<int>(i), widths[i]);
    RefillList();
    SelectRow(0);
}

// Gives the topmost selected row, or -1 for none. The ranges need not come in row order, so all
// are compared: 7 to 9 and 2 to 3 give 2.
int COwnerDrawListView::SelectedRow() const {
    int first = -1;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        if (first < 0 || range.top() < first)
            first = range.top();
    }
    return first;
}

// Adds the row to the selection without clearing what is selected already; after a refill there is
// nothing left to clear. A row out of range is ignored, so callers may pass -1 or row 0 of an
// empty list.
void COwnerDrawListView::SelectRow(int row) {
    if (row < 0 || row >= model_->rowCount())
        return;
    // The index may also become the current one, so it is put in a column that is shown.
    const QModelIndex index = model_->index(row, FirstShownColumn());
    selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (focusFollowsSelection_) {
        // The first row selected after a refill takes the focus row too, so
        // the focus rectangle is not left on a row the command did not pick.
        // Selecting still does not scroll.
        focusFollowsSelection_ = false;
        const bool scrolls = hasAutoScroll();
        setAutoScroll(false);
        // NoUpdate moves the focus row and leaves the selection just made alone. Auto scroll is
        // off for this one call, because Qt scrolls to a new current index when it is on, and is
        // then put back as it was.
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        setAutoScroll(scrolls);
    }
}

int COwnerDrawListView::FirstShownColumn() const {
    // Walks the columns as they stand on screen, from the left. With all of them hidden it falls
    // back to column 0.
    for (int visual = 0; visual < ColumnCount(); ++visual) {
        const int column = horizontalHeader()->logicalIndex(visual);
        if (!isColumnHidden(column))
            return column;
    }
    return 0;
}

std::string COwnerDrawListView::FitText(int row, int column, int width) const {
    // Two cuts follow each other: first the column's own limit on drawn characters, then the width
    // in pixels, measured in the list's font. The column is not checked here, so callers must pass
    // a valid one, as DrawnText and the delegate do.
    const ColumnSpec& columnSpec = columns_.columns[static_cast<std::size_t>(column)];
    const std::string drawn = DrawnCellText(model_->Cell(row, column), columnSpec.drawnChars);
    const QFontMetrics metrics(font());
    return FitCellText(drawn, width,
                       [&](std::string_view s) { return metrics.horizontalAdvance(ToQString(s)); });
}

std::string COwnerDrawListView::DrawnText(int row, int column) const {
    if (row < 0 || row >= model_->rowCount() || column < 0 || column >= ColumnCount() ||
        isColumnHidden(column))
        return {};
    return FitText(row, column, columnWidth(column));
}

int COwnerDrawListView::RowHeight() const {
    // Six pixels more than the font's size: a 13 pixel font gives rows of 19. QFontInfo is asked
    // because a QFont set in points has no pixel size of its own to give.
    return std::abs(QFontInfo(font()).pixelSize()) + 6;
}

void COwnerDrawListView::SetColumnWidth(int column, int width) {
    if (column < 0 || column >= ColumnCount())
        return;
    if (width <= 0) {
        // The exact number is kept, not just the fact that the column is hidden. After a width of
        // -5, ColumnWidth gives -5 again and SaveColumnWidths writes it back unchanged.
        shutWidths_[static_cast<std::size_t>(column)] = width;
        setColumnHidden(column, true);
    } else {
        setColumnHidden(column, false);
        setColumnWidth(column, width);
    }
}

void COwnerDrawListView::SaveColumnWidths() {
    const std::string section = columns_.settingsSection;
    if (section.empty())
        return;
    std::vector<int> widths;
    // Hidden columns are written as well, so that place i in the stored list stays column i.
    for (int i = 0; i < ColumnCount(); ++i)
        widths.push_back(ColumnWidth(i));
    WriteColumnWidths(host_.Settings(), section, widths);
}

void COwnerDrawListView::OnFilePrint() {
    PrintList(this, *this, columns_.printTitle, host_.PrintSettings(), host_.DataDirectory());
}

void COwnerDrawListView::OnExportList() {
    ExportList(this, *this, columns_.printTitle, host_.PrintSettings(), host_.DataDirectory());
}

void COwnerDrawListView::OnExportCsv() {
    // A view that names no record kind has no CSV form, and the command then does nothing. The
    // export walks the records themselves, not the texts in the cells.
    if (const std::optional<ListKind> kind = RecordKind()) {
        ExportListCsv(
            this, *kind, [this](const ListRecordSink& row) { ForEachShownRecord(row); },
            host_.DataDirectory());
    }
}

int COwnerDrawListView::ColumnCount() const {
    return static_cast<int>(columns_.columns.size());
}

std::string COwnerDrawListView::ColumnCaption(int column) const {
    if (column < 0 || column >= ColumnCount())
        return {};
    return columns_.columns[static_cast<std::size_t>(column)].caption;
}

int COwnerDrawListView::ColumnWidth(int column) const {
    if (column < 0 || column >= ColumnCount())
        return 0;
    // Qt reports 0 for a hidden column, so the width it was hidden with comes from shutWidths_.
    return isColumnHidden(column) ? shutWidths_[static_cast<std::size_t>(column)]
                                  : columnWidth(column);
}

void COwnerDrawListView::RefillList() {
    ResetRows();
}

void COwnerDrawListView::ResetRows() {
    // The count taken here holds until the next reset; Qt does not notice when the data grows or
    // shrinks in between.
    model_->Reset(RowCount());
    // A reset leaves no focus row, so the next SelectRow is to supply one.
    focusFollowsSelection_ = true;
}

std::optional<QColor> COwnerDrawListView::CellTextColor(int, int, bool) const {
    return std::nullopt;
}

void COwnerDrawListView::mousePressEvent(QMouseEvent* event) {
    // Qt's own handling goes first, so the selection is up to date when OnRightClick runs.
    QTableView::mousePressEvent(event);
    // The double-click handling replays a press; that is not a second click.
    if (event->button() == Qt::RightButton && !inDoubleClick_)
        OnRightClick();
}

void COwnerDrawListView::mouseDoubleClickEvent(QMouseEvent* event) {
    inDoubleClick_ = true;
    QTableView::mouseDoubleClickEvent(event);
    // Lowered before the hooks run, since a hook may open a form and not return until it is
    // closed. The flag thus covers only Qt's own handling.
    inDoubleClick_ = false;
    if (event->button() == Qt::LeftButton)
        OnDoubleClick();
    else if (event->button() == Qt::RightButton)
        OnRightDoubleClick();
}

QRect COwnerDrawListView::RowRect(int row) const {
    // In viewport coordinates and as wide as all columns together. Scrolled 40 pixels to the right
    // with 300 pixels of columns, the rectangle starts at -40 and is 300 wide. An empty list gives
    // the place of its first row, and the width never falls below 1.
    const int top = model_->rowCount() > 0 ? rowViewportPosition(row) : 0;
    const int left = -horizontalOffset();
    const int width = std::max(horizontalHeader()->length(), 1);
    return {left, top, width, RowHeight()};
}

void COwnerDrawListView::paintEvent(QPaintEvent* event) {
    // The cells are painted first, so the rectangle lies on top of them.
    QTableView::paintEvent(event);
    if (!hasFocus())
        return;
    // The focus rectangle goes round the whole focus row; an empty list that
    // has the focus shows it where the first row would be.
    int row = -1;
    if (model_->rowCount() > 0) {
        // Rows without a current one get no rectangle. Past this test, only an empty list still
        // has -1, which the call below turns into row 0.
        row = currentIndex().row();
        if (row < 0)
            return;
    }
    // The list's own rectangle, not the style's focus frame, which tints the
    // row and vanishes on the selection colour.
    QPainter painter(viewport());
    DrawFocusRect(painter, RowRect(std::max(row, 0)));
}

void COwnerDrawListView::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    // The rectangle crosses every column, so the whole viewport is repainted, not just the current
    // cell.
    viewport()->update();
}

void COwnerDrawListView::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    viewport()->update();
}

void COwnerDrawListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // The focus row was placed, for example by a click or a key, so a later SelectRow must not
    // move it. An invalid index places nothing and leaves the flag as it is.
    if (current.isValid())
        focusFollowsSelection_ = false;
    viewport()->update();
}

QModelIndex COwnerDrawListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // Home and End go to the first and last row, as in any list; a table's
    // own would go to the first and last column of the row.
    const int rows = model_->rowCount();
    if ((action == MoveHome || action == MoveEnd) && rows > 0) {
        // Keeps the column the focus is in: with 50 rows, End from row 3, column 2 goes to row 49,
        // column 2. Without a current cell the first shown column is taken.
        const int column = currentIndex().isValid() ? currentIndex().column() : FirstShownColumn();
        return model_->index(action == MoveHome ? 0 : rows - 1, column);
    }
    return QTableView::moveCursor(action, modifiers);
}

void COwnerDrawListView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    // The row height follows from the font, so a new font needs it worked out again.
    if (event->type() == QEvent::FontChange)
        ApplyRowHeight();
}

void COwnerDrawListView::ApplyRowHeight() {
    const int height = RowHeight();
    // The style's own minimum can be taller than a row of this list, so it is lowered before the
    // height is set.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(height);
}

}  // namespace tavrin
