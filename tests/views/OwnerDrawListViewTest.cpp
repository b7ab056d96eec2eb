/*
 * Drives an owner-drawn list view through real Qt widgets and checks text cutting, selection,
 * mouse and keyboard handling, column widths, painting and export. A test builds a view with
 * MakeView or by hand, gives it to a TestWindow, then calls OnInitialUpdate before measuring
 * anything. Painting is judged from grabbed viewport images, the rest from counters on the view,
 * its selection model and the host's settings. The window is a local in the test body, so it
 * closes its view while the fixture's host and directory still exist.
 */
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

#include "data/Clock.h"
#include "data/Dates.h"
#include "platform/FileDialog.h"
#include "platform/settings/ProfileSettings.h"
#include "views/CellFit.h"
#include "views/ListViewFixture.h"
#include "views/text/ListColumns.h"

namespace tavrin {
namespace {

using testing::ListViewHost;
using testing::NumberedRows;
using testing::TestListView;
using testing::TestWindow;

// Every character 6 pixels wide.
int SixEach(std::string_view s) {
    // Counts bytes, which equals characters for the plain ASCII texts used here, so widths do not
    // depend on a font.
    return static_cast<int>(s.size()) * 6;
}

// The room for text is the column width less 8. At width 37 that is 29 pixels: four characters
// (24) fit, five (30) do not, and dropping one more leaves "abc" before the dots.
TEST(FitCellText, CutsAtTheColumnLessEightAndDropsOneMore) {
    struct Case {
        const char* text;
        int width;
        const char* expected;
    } cases[] = {
        {"abcde", 38, "abcde"},   // 30 pixels fit 38 - 8 exactly: whole, no "..."
        {"abcde", 37, "abc..."},  // one pixel short: cut to "abcd", one more goes
        {"abcde", 5, "..."},      // nothing fits: only the dots, clipped by the painter
        {"", 5, ""},              // an empty text stays empty
        {"a", 14, "a"},
        {"ab", 14, "..."},  // cut to "a", then that goes too
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitCellText(c.text, c.width, SixEach), c.expected) << c.text << " in " << c.width;
}

// Gives each test its own temporary directory and host, so column widths saved by one test cannot
// reach another.
class ListViewTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a usable directory.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // The view is not shown yet and has had no initial update; the caller does both. The row
    // function makes as many cells as there are columns.
    std::unique_ptr<TestListView> MakeView(int rows,
                                           const ListColumns& columns = VendorListColumns()) {
        return std::make_unique<TestListView>(
            columns, host_, rows, NumberedRows(static_cast<int>(columns.columns.size())));
    }

    // Must stay declared before host_, whose initializer reads its path. Destruction runs in
    // reverse, so the host goes before the directory is removed.
    QTemporaryDir dir_;
    ListViewHost host_{std::filesystem::path(dir_.path().toStdString()), QSize(900, 400)};
};

// A 20 pixel font gives 20 + 6 = 26, so row 3 starts at 78. The font is set before the initial
// update, and the height is checked on the view, on a cell's rectangle and on a row's position.
TEST_F(ListViewTest, RowHeightIsFontHeightPlusSix) {
    TestWindow window(host_, MakeView(5));
    TestListView& view = window.View();
    QFont font = view.font();
    font.setPixelSize(20);
    view.setFont(font);
    view.OnInitialUpdate();
    EXPECT_EQ(view.RowHeight(), 26);
    EXPECT_EQ(view.visualRect(view.model()->index(3, 0)).height(), 26);
    EXPECT_EQ(view.rowViewportPosition(3), 3 * 26);
}

TEST_F(ListViewTest, DrawnTextKeepsTheColumnsCharacterLimitAndCutsToTheWidth) {
    // The row function captures this string by reference, so it must be declared before the window
    // and outlive the view.
    const std::string name30 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcd";
    auto view = std::make_unique<TestListView>(VendorListColumns(), host_, 1, [&](int) {
        return std::vector<std::string>{name30, name30};
    });
    TestWindow window(host_, std::move(view));
    TestListView& v = window.View();
    v.OnInitialUpdate();
    const QFontMetrics metrics(v.font());

    // Wide enough for all 30: only the 19 drawn characters show, without "...".
    v.SetColumnWidth(0, metrics.horizontalAdvance(QString::fromStdString(name30)) + 40);
    EXPECT_EQ(v.DrawnText(0, 0), name30.substr(0, 19));

    // Narrow: as many characters as fit, less one, then "...".
    const std::string seven = name30.substr(0, 7);
    // Seven characters plus the 8 pixels of margin fit exactly, yet the text is longer than seven,
    // so one more is dropped and six remain before the dots.
    const int width = metrics.horizontalAdvance(QString::fromStdString(seven)) + 8;
    v.SetColumnWidth(1, width);
    EXPECT_EQ(v.DrawnText(0, 1), name30.substr(0, 6) + "...");

    // Narrower than one character: the dots alone.
    v.SetColumnWidth(1, 4);
    EXPECT_EQ(v.DrawnText(0, 1), "...");
}

// The limit belongs to the column: the same 120 characters draw as 79 in column 3 and 19 in column
// 0. At 3000 pixels the width should not be what cuts them.
TEST_F(ListViewTest, ActivityDescriptionsDrawSeventyNineCharacters) {
    const std::string longText(120, 'x');
    auto view = std::make_unique<TestListView>(ActivityListColumns(), host_, 1, [&](int) {
        return std::vector<std::string>{longText, longText, longText, longText};
    });
    TestWindow window(host_, std::move(view));
    TestListView& v = window.View();
    v.OnInitialUpdate();
    v.SetColumnWidth(3, 3000);
    EXPECT_EQ(v.DrawnText(0, 3), std::string(79, 'x'));
    v.SetColumnWidth(0, 3000);
    EXPECT_EQ(v.DrawnText(0, 0), std::string(19, 'x'));
}

TEST_F(ListViewTest, SelectionConventions) {
    TestWindow window(host_, MakeView(1000));
    TestListView& v = window.View();
    v.OnInitialUpdate();
    EXPECT_EQ(v.SelectedRow(), 0) << "the initial update selects row 0";

    v.Refill(1000);
    EXPECT_EQ(v.SelectedRow(), -1) << "a refill leaves no row selected";

    // With 1000 rows the valid range is 0 to 999, so 1000 tests the first index past the end. The
    // refill just before left nothing selected, so -1 also shows that no row was added.
    for (int outside : {-1, 1000, 5000}) {
        v.SelectRow(outside);
        EXPECT_EQ(v.SelectedRow(), -1) << outside;
    }

    // Several rows may be selected; the selected row is the topmost.
    v.SelectRow(7);
    // SelectRow adds to the selection instead of replacing it, so rows 7 and 3 are both selected
    // now.
    v.SelectRow(3);
    EXPECT_EQ(v.SelectedRow(), 3);
    EXPECT_EQ(v.selectionModel()->selectedRows().size(), 2);

    // Selecting far down neither scrolls nor moves the focus row.
    const int scroll = v.verticalScrollBar()->value();
    // The focus row was already taken by SelectRow(7), the first selection after the refill, which
    // is why selecting 900 must leave it alone.
    const QModelIndex focus = v.currentIndex();
    v.SelectRow(900);
    EXPECT_EQ(v.verticalScrollBar()->value(), scroll);
    EXPECT_EQ(v.currentIndex(), focus);

    // An empty list selects nothing.
    v.Refill(0);
    v.SelectRow(0);
    EXPECT_EQ(v.SelectedRow(), -1);
}

TEST_F(ListViewTest, MouseNotificationsReachTheirHandlers) {
    TestWindow window(host_, MakeView(20));
    TestListView& v = window.View();
    v.OnInitialUpdate();
    // visualRect answers in viewport coordinates, so the mouse events below go to the viewport and
    // not to the view.
    auto centre = [&](int row) { return v.visualRect(v.model()->index(row, 1)).center(); };

    QTest::mouseDClick(v.viewport(), Qt::LeftButton, {}, centre(2));
    EXPECT_EQ(v.doubleClicks, 1);
    // The handler recorded SelectedRow() while it ran. The field starts at -2, which is neither a
    // row nor the -1 for no selection, so a handler that never ran would show.
    EXPECT_EQ(v.selectedAtLastHandler, 2) << "the click selects the row first";
    EXPECT_EQ(v.rightClicks, 0);
    EXPECT_EQ(v.rightDoubleClicks, 0);

    QTest::mouseClick(v.viewport(), Qt::RightButton, {}, centre(4));
    EXPECT_EQ(v.rightClicks, 1);
    EXPECT_EQ(v.selectedAtLastHandler, 4);

    QTest::mouseDClick(v.viewport(), Qt::RightButton, {}, centre(5));
    EXPECT_EQ(v.rightDoubleClicks, 1);
    EXPECT_EQ(v.selectedAtLastHandler, 5);
    // Still 1 from the left double click: the right one must not reach OnDoubleClick as well.
    EXPECT_EQ(v.doubleClicks, 1);

    // A header click is a column click and leaves the selection alone.
    QHeaderView* header = v.horizontalHeader();
    // Ten pixels in from the section's left edge, because a header treats a press close to a
    // section border as the start of a resize.
    const QPoint onCity(header->sectionViewportPosition(3) + 10, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onCity);
    EXPECT_EQ(v.columnClicks, std::vector<int>{3});
    // Row 5 is still selected from the right double click above.
    EXPECT_EQ(v.SelectedRow(), 5);
    EXPECT_EQ(v.selectionModel()->selectedRows().size(), 1);
}

// The inner scope matters: closing the first window destroys its view, and the widths are read
// from the settings after that.
TEST_F(ListViewTest, ColumnWidthsAreSavedAtDestructionAndRestored) {
    {
        TestWindow window(host_, MakeView(3));
        TestListView& v = window.View();
        v.OnInitialUpdate();
        EXPECT_EQ(v.ColumnWidth(0), 133);
        EXPECT_EQ(v.ColumnWidth(4), 50);
        // Goes straight to the header, past SetColumnWidth, so the saved width must also reflect
        // changes made there.
        v.horizontalHeader()->resizeSection(0, 210);  // as a drag does
        v.SetColumnWidth(2, 0);
    }
    SettingsStore& store = host_.Settings();
    EXPECT_EQ(store.GetProfileInt("Vendor", "Column0", -1), 210);
    // The fallback of -1 tells a stored 0 from a missing entry.
    EXPECT_EQ(store.GetProfileInt("Vendor", "Column2", -1), 0);
    // Column 6 was not touched, yet its default width is stored too.
    EXPECT_EQ(store.GetProfileInt("Vendor", "Column6", -1), 133);

    TestWindow again(host_, MakeView(3));
    TestListView& v = again.View();
    v.OnInitialUpdate();
    EXPECT_EQ(v.ColumnWidth(0), 210);
    EXPECT_EQ(v.ColumnWidth(2), 0);
    EXPECT_TRUE(v.isColumnHidden(2));
    EXPECT_EQ(v.ColumnWidth(3), 133);
}

TEST_F(ListViewTest, PurchasesListAlwaysStartsAtItsDefaultWidths) {
    // Stored under the activity list's section, to show that the purchases list does not pick up
    // 55 for its first column.
    host_.Settings().WriteProfileInt("Activity", "Column0", 55);
    {
        TestWindow window(host_, MakeView(3, PurchaseListColumns()));
        window.View().OnInitialUpdate();
        EXPECT_EQ(window.View().ColumnWidth(0), 192) << "not the activity list's widths";
        window.View().SetColumnWidth(1, 300);
    }
    TestWindow again(host_, MakeView(3, PurchaseListColumns()));
    again.View().OnInitialUpdate();
    std::vector<int> widths;
    for (int i = 0; i < 4; ++i)
        widths.push_back(again.View().ColumnWidth(i));
    // Column 1 is back at 90 although the earlier view had it at 300, so that width did not
    // survive the view.
    EXPECT_EQ(widths, (std::vector<int>{192, 90, 90, 300}));
    // The -1 fallback comes back, so closing the purchases view did not write its widths into the
    // activity section either.
    EXPECT_EQ(host_.Settings().GetProfileInt("Activity", "Column1", -1), -1);
}

TEST_F(ListViewTest, ShutColumnIsHiddenAndTheNextStartsInItsPlace) {
    // A negative stored width means a shut column, as 0 does.
    host_.Settings().WriteProfileInt("Vendor", "Column1", -5);
    TestWindow window(host_, MakeView(3));
    TestListView& v = window.View();
    v.OnInitialUpdate();
    EXPECT_TRUE(v.isColumnHidden(1));
    // Column 2 starts 133 pixels after column 0, the width of column 0 alone, so the shut column
    // takes no room.
    EXPECT_EQ(v.columnViewportPosition(2) - v.columnViewportPosition(0), 133);
    EXPECT_EQ(v.DrawnText(0, 1), "");
    EXPECT_EQ(v.ColumnWidth(1), -5) << "kept as stored, and printed as no width";

    v.SetColumnWidth(1, 80);
    EXPECT_FALSE(v.isColumnHidden(1));
    // Reopened at 80, the column counts again: 133 + 80 = 213.
    EXPECT_EQ(v.columnViewportPosition(2) - v.columnViewportPosition(0), 213);
}

TEST_F(ListViewTest, AMillionRowsFillWithoutFetchingRowsThatAreNotShown) {
    constexpr int kRows = 1'000'000;
    TestWindow window(host_, MakeView(kRows));
    TestListView& v = window.View();
    QElapsedTimer timer;
    timer.start();
    v.OnInitialUpdate();
    v.Refill(kRows);
    // Both the initial update and the refill are covered, since the counter has not been reset;
    // rows are fetched later, when the grab paints them.
    EXPECT_EQ(v.fetches, 0) << "refilling fetches no row";
    (void)v.grab();
    EXPECT_LT(timer.elapsed(), 2000);

    // The division gives the whole rows that fit and the 1 adds a partly shown one. A 375 pixel
    // viewport with 20 pixel rows gives 18 + 1 = 19, and the check below allows 20 fetches.
    // Fetching per cell would cost seven times the rows, well over the limit.
    const int visible = v.viewport()->height() / v.RowHeight() + 1;
    EXPECT_GT(v.fetches, 0);
    EXPECT_LE(v.fetches, visible + 1) << "one fetch per painted row, not per cell";
    for (int row : v.fetchedRows)
        EXPECT_LE(row, visible);

    // Far down the list, too, only the rows shown are fetched.
    v.fetches = 0;
    v.fetchedRows.clear();
    // For 19 visible rows the lowest row allowed below is 1,000,000 - 19 - 1 = 999,980.
    v.scrollTo(v.model()->index(kRows - 1, 0));
    (void)v.grab();
    EXPECT_LE(v.fetches, visible + 1);
    for (int row : v.fetchedRows)
        EXPECT_GE(row, kRows - visible - 1);
}

// The colour of the pixel at `p` of the view's viewport as painted.
QColor PixelAt(TestListView& v, QPoint p) {
    // Each call paints the viewport afresh. The image is in device pixels, so the logical point is
    // scaled by the device pixel ratio.
    QImage image = v.viewport()->grab().toImage();
    return image.pixelColor(p * image.devicePixelRatio());
}

TEST_F(ListViewTest, RowsAreFilledWithTheHighlightWhenSelectedElseTheWindowColour) {
    TestWindow window(host_, MakeView(4));
    TestListView& v = window.View();
    v.OnInitialUpdate();  // row 0 selected
    const QPalette& palette = v.palette();
    // Right of the text, inside the first column.
    auto blankOf = [&](int row) {
        // Four pixels inside the right edge and at mid height, clear of the short cell text on the
        // left and of a focus rectangle on the row's edges.
        QRect r = v.visualRect(v.model()->index(row, 0));
        return QPoint(r.right() - 4, r.center().y());
    };
    EXPECT_EQ(PixelAt(v, blankOf(0)), palette.color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(PixelAt(v, blankOf(1)), palette.color(QPalette::Active, QPalette::Base));
}

TEST_F(ListViewTest, CellColourHookPaintsThatCellsText) {
    auto view = std::make_unique<TestListView>(VendorListColumns(), host_, 2, [](int) {
        return std::vector<std::string>{"WWWWWWWW", "WWWWWWWW"};
    });
    TestWindow window(host_, std::move(view));
    TestListView& v = window.View();
    v.colour = [](int row, int column, bool) -> std::optional<QColor> {
        // Row 1 is used because the initial update selects row 0. Returning nullopt leaves the
        // other cells in their usual colour.
        if (row == 1 && column == 0)
            return QColor(155, 0, 0);
        return std::nullopt;
    };
    v.OnInitialUpdate();
    auto countRed = [&](int row, int column) {
        QImage image = v.viewport()->grab().toImage();
        QRect r = v.visualRect(v.model()->index(row, column));
        // The cell rectangle is logical while the scan below walks device pixels, so position and
        // size are both scaled.
        r = QRect(r.topLeft() * image.devicePixelRatio(), r.size() * image.devicePixelRatio());
        int red = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                QColor c = image.pixelColor(x, y);
                // Adds 1 for a strongly red pixel. The hook's (155, 0, 0) passes, while a half
                // blend of it with white, about (205, 127, 127), does not, so faint glyph edges
                // are left out.
                red += c.red() > 100 && c.green() < 60 && c.blue() < 60;
            }
        return red;
    };
    // The same text is compared in three cells: the coloured one, its neighbour in the same row,
    // and the same column one row up.
    EXPECT_GT(countRed(1, 0), 0);
    EXPECT_EQ(countRed(1, 1), 0);
    EXPECT_EQ(countRed(0, 0), 0);
}

TEST_F(ListViewTest, FocusRectangleOnTheFocusRowAndOnAnEmptyList) {
    for (int rows : {3, 0}) {
        TestWindow window(host_, MakeView(rows));
        TestListView& v = window.View();
        v.OnInitialUpdate();
        if (rows > 0)
            v.setCurrentIndex(v.model()->index(1, 0));  // selects row 1 as well
        v.Refill(rows);  // no row selected: the focus row alone shows the rectangle
        // NoUpdate moves the focus row without selecting it, which setCurrentIndex on the view
        // would do.
        if (rows > 0)
            v.selectionModel()->setCurrentIndex(v.model()->index(1, 0),
                                                QItemSelectionModel::NoUpdate);
        // An empty list has no focus row, so the rectangle is expected where row 0 would be.
        const int focusRow = rows > 0 ? 1 : 0;
        // The rectangle spans the columns' total width, not the viewport's.
        const QRect rowRect(0, focusRow * v.RowHeight(), v.horizontalHeader()->length(),
                            v.RowHeight());

        window.Window().activateWindow();
        v.setFocus();
        // Keyboard focus takes effect only in an active window, so the grab must wait for
        // activation.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window.Window()));
        // The two grabs differ in focus alone, so every changed pixel belongs to the focus
        // rectangle.
        const QImage focused = v.viewport()->grab().toImage();
        v.clearFocus();
        const QImage unfocused = v.viewport()->grab().toImage();
        const qreal dpr = focused.devicePixelRatio();

        int changedInRow = 0, changedElsewhere = 0;
        for (int y = 0; y < focused.height(); ++y)
            for (int x = 0; x < focused.width(); ++x) {
                if (focused.pixel(x, y) == unfocused.pixel(x, y))
                    continue;
                const QPoint p(qRound(x / dpr), qRound(y / dpr));
                (rowRect.adjusted(-1, -1, 1, 1).contains(p) ? changedInRow : changedElsewhere)++;
            }
        EXPECT_GT(changedInRow, 0) << rows << " rows";
        EXPECT_EQ(changedElsewhere, 0) << rows << " rows";
    }
}

// A colour with every channel inverted, as the focus rectangle's dots leave
// what they cover.
QColor Inverted(const QColor& c) {
    // White becomes black, and (0, 120, 215) becomes (255, 135, 40).
    return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue());
}

TEST_F(ListViewTest, FocusRectangleIsDotsThatInvertTheRowsOwnFill) {
    TestWindow window(host_, MakeView(4));
    TestListView& v = window.View();
    v.OnInitialUpdate();
    window.Window().activateWindow();
    v.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window.Window()));
    const QPalette& palette = v.palette();
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    // Focus is put on row 1 in both cases; selecting row 2 instead leaves the focus row with the
    // plain fill.
    struct Case {
        const char* what;
        int selected;
        QColor fill;
    } cases[] = {
        {"selected focus row", 1, highlight},
        {"unselected focus row", 2, base},
    };
    for (const Case& c : cases) {
        // Needed because SelectRow adds to the selection, so the previous case's row would stay
        // selected.
        v.clearSelection();
        v.SelectRow(c.selected);
        // Comes after SelectRow, which may move the focus row itself.
        v.selectionModel()->setCurrentIndex(v.model()->index(1, 0), QItemSelectionModel::NoUpdate);
        const QImage image = v.viewport()->grab().toImage();
        auto at = [&](int x, int y) {
            return image.pixelColor(QPoint(x, y) * image.devicePixelRatio());
        };
        const int top = v.rowViewportPosition(1);
        const int bottom = top + v.RowHeight() - 1;
        const int right = v.horizontalHeader()->length() - 1;
        // Inside the row, right of the text: the fill and no tint.
        EXPECT_EQ(at(120, top + 3), c.fill) << c.what;
        // On its edges every other pixel inverts the fill.
        for (QPoint p :
             {QPoint(100, top), QPoint(100, bottom), QPoint(0, top + 4), QPoint(right, top + 4)}) {
            // The dots follow viewport coordinates: a pixel is inverted when x + y is even. With
            // top at 22, (100, 22) is a dot and (101, 22) keeps the fill.
            const bool dot = (p.x() + p.y()) % 2 == 0;
            // Steps one pixel along the edge, sideways on top and bottom and down on the two
            // sides, so the neighbour has the opposite parity and still lies on the rectangle.
            const QPoint odd = p + QPoint(p.y() == top || p.y() == bottom ? 1 : 0,
                                          p.y() == top || p.y() == bottom ? 0 : 1);
            EXPECT_EQ(at(p.x(), p.y()), dot ? Inverted(c.fill) : c.fill)
                << c.what << " at " << p.x() << "," << p.y();
            EXPECT_EQ(at(odd.x(), odd.y()), dot ? c.fill : Inverted(c.fill))
                << c.what << " beside " << p.x() << "," << p.y();
        }
    }
}

TEST_F(ListViewTest, HomeAndEndSelectTheFirstAndLastRowAsArrowsDo) {
    TestWindow window(host_, MakeView(30));
    TestListView& v = window.View();
    v.OnInitialUpdate();
    window.Window().activateWindow();
    v.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window.Window()));
    // Starts from the middle of the list and in column 3, replacing the row 0 selection, so that a
    // key has to move both selection and focus.
    v.selectionModel()->setCurrentIndex(
        v.model()->index(5, 3), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The steps build on each other: Up gives 28 only because End went to 29, and Down gives 1
    // only after Home.
    struct Step {
        Qt::Key key;
        int row;
    } steps[] = {{Qt::Key_End, 29},
                 {Qt::Key_Up, 28},
                 {Qt::Key_Home, 0},
                 {Qt::Key_Down, 1},
                 {Qt::Key_End, 29}};
    for (const Step& s : steps) {
        QTest::keyClick(&v, s.key);
        EXPECT_EQ(v.SelectedRow(), s.row) << s.key;
        // Keys replace the selection, unlike SelectRow, which adds to it.
        EXPECT_EQ(v.selectionModel()->selectedRows().size(), 1) << s.key;
        EXPECT_EQ(v.currentIndex().row(), s.row) << s.key;
    }
    EXPECT_TRUE(v.viewport()->rect().intersects(v.visualRect(v.model()->index(29, 0))))
        << "End shows the last row";
}

TEST_F(ListViewTest, TheFirstRowSelectedAfterARefillTakesTheFocusRow) {
    TestWindow window(host_, MakeView(1000));
    TestListView& v = window.View();
    v.OnInitialUpdate();
    EXPECT_EQ(v.currentIndex().row(), 0);
    v.Refill(1000);
    const int scroll = v.verticalScrollBar()->value();
    v.SelectRow(900);
    EXPECT_EQ(v.currentIndex().row(), 900);
    // The focus row moved to 900 without the view following it.
    EXPECT_EQ(v.verticalScrollBar()->value(), scroll) << "selecting still does not scroll";
    v.SelectRow(3);
    EXPECT_EQ(v.currentIndex().row(), 900) << "only the first after the refill";

    // A focus row the user moved after the refill stays where it is.
    v.Refill(1000);
    // This selects row 4 too, and clearSelection then removes the selection but not the focus row.
    // SelectRow(6) thus finds nothing selected, and focus still stays at 4.
    v.setCurrentIndex(v.model()->index(4, 0));
    v.clearSelection();
    v.SelectRow(6);
    EXPECT_EQ(v.currentIndex().row(), 4);
}

TEST_F(ListViewTest, ExportWritesTheShownColumnsAtTheirWidths) {
    // The export carries the current date, so the clock is fixed to the date used in the expected
    // text.
    Clock::SetNowForTesting(MakeLocalDate(1997, 3, 7));
    FileDialog::TestScope files;
    TestWindow window(host_, MakeView(2));
    TestListView& v = window.View();
    v.OnInitialUpdate();
    const std::string path = dir_.filePath("vendors.txt").toStdString();
    FileDialog::SetNextPath(path);
    v.OnExportList();
    // Reset before the assertion below, which would leave the test at once on failure and keep the
    // clock fixed for later tests.
    Clock::SetNowForTesting(std::nullopt);

    QFile file(QString::fromStdString(path));
    // Opened without text translation, so line endings are compared exactly as written.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string text = file.readAll().toStdString();
    const std::vector<std::string> captions = VendorListColumns().Captions();
    // The default widths apply because the settings are new and no column was resized.
    const std::vector<int> widths = VendorListColumns().DefaultWidths();
    const std::vector<std::vector<std::string>> rows = {NumberedRows(7)(0), NumberedRows(7)(1)};
    EXPECT_EQ(text, BuildListText(captions, widths, rows, host_.print, "Vendor List",
                                  MakeLocalDate(1997, 3, 7)));
}

}  // namespace
}  // namespace tavrin
