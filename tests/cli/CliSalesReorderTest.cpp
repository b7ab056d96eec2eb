// `report sales [ITEM]` as a file of each kind and as figures, and `list
// reorder` in each format, over the small shop.
#include <gmock/gmock.h>

#include <QImage>
#include <QString>

#include "reports/PdfText.h"
#include "tests/cli/CliFixture.h"

namespace tavrin::testing {
namespace {

using ::testing::HasSubstr;

// Joins the text lines of all the pages, each ended by a newline, so a substring match cannot run
// from one line into the next. Page limits are lost here, which is why the page count is checked
// separately.
std::string PageText(const std::filesystem::path& pdf) {
    std::string text;
    for (const auto& page : PdfPageLines(QString::fromStdString(pdf.string())))
        for (const std::string& line : page)
            text += line + "\n";
    return text;
}

TEST_F(CliTest, TheSalesChartIsOnePageOfPdfAnSvgOrAPngWithItsMonths) {
    WriteShop();
    // The whole shop runs from bolt's receipt in December 1995 to January 1997.
    ASSERT_EQ(Run({"report", "sales", "--pdf", "whole.pdf"}).status, 0);
    EXPECT_EQ(PdfPageCount(QString::fromStdString((data_ / "whole.pdf").string())), 1);
    const std::string whole = PageText(data_ / "whole.pdf");
    for (const char* text : {"Sales and Stock", "Whole Inventory", "Quantity Sold", "Gross Takings",
                             "Dec", "Jun", "1995", "1996", "1997"})
        EXPECT_THAT(whole, HasSubstr(text));

    // The item is found by the start of its name whatever the case: "wid" gives Widget. Its chart
    // spans its own months only, so "Dec", present for the whole shop, must be absent here.
    const CliResult item = Run({"report", "sales", "wid", "--pdf", "widget.pdf"});
    ASSERT_EQ(item.status, 0) << item.err;
    EXPECT_EQ(item.out, "");
    const std::string widget = PageText(data_ / "widget.pdf");
    EXPECT_THAT(widget, HasSubstr("Widget"));
    EXPECT_THAT(widget, HasSubstr("Jan"));
    EXPECT_THAT(widget, ::testing::Not(HasSubstr("Dec")));

    ASSERT_EQ(Run({"report", "sales", "--svg", "whole.svg"}).status, 0);
    const std::string svg = ReadData("whole.svg");
    EXPECT_THAT(svg, HasSubstr("<svg"));
    EXPECT_THAT(svg, HasSubstr("Whole Inventory"));
    // The angle brackets make the month the whole content of an element, so a longer text holding
    // "Dec" would not pass.
    EXPECT_THAT(svg, HasSubstr(">Dec<"));

    ASSERT_EQ(Run({"report", "sales", "bolt", "--png", "bolt.png"}).status, 0);
    const QImage png(QString::fromStdString((data_ / "bolt.png").string()));
    // An image that is missing or cannot be decoded loads as null, so this stops the test before
    // its size is compared.
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), QSize(800, 880));
}

TEST_F(CliTest, TheSalesFiguresAsTextCountTheUnreadableDates) {
    WriteShop();
    // A sale dated "soon" belongs to no month, so it can only show up in the closing count, not in
    // the 01/1997 row.
    lists_[0].push_back(Activity(kSold, "soon", Sold(1, 10, 6, "Doe", "Jo")));
    lists_[0].SetItemIndex(0);
    std::string stream;
    AppendActivityStream(lists_, stream);
    // The command reads the file that WriteShop wrote, not lists_, so the changed lists must be
    // written over it before the run.
    WriteData("Activity.DDG", stream);
    const CliResult r = Run({"report", "sales", "Widget"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "Sales and Stock\nWidget\n"
              "Month\tQuantity Sold\tGross Takings\tQuantity in Stock at Month's End\n"
              "01/1997\t2.00\t20.00\t8.00\n"
              "1 activity with an unreadable date is not shown\n");
    const CliResult missing = Run({"report", "sales", "nothing", "--svg", "x.svg"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_THAT(missing.err, HasSubstr("no item whose name begins with 'nothing'"));
}

class CliReorderTest : public CliTest {
protected:
    // Anchor is below its level with nothing on order; Widget lasts 364 days
    // at its rate, short of the 400 set, with its need covered by its order;
    // bolt lasts 546 days.
    void SetUp() override {
        CliTest::SetUp();
        WriteShop();
        // Anchor's stock of 1 with 0 on order falls short of level 2, and the suggestion is then
        // this item's reorder quantity, 5.
        items_[2].reorderLevel = 2;
        items_[2].reorderQuantity = 5;
        WriteData("Items.DDG", RecordBytes(items_));
        SettingsStore store(settingsFile_);
        ASSERT_TRUE(store.WriteProfileInt("Reorder", "CoverDays", 400));
    }
};

TEST_F(CliReorderTest, ListsTheItemsToReorderInEachFormat) {
    const CliResult tsv = Run({"list", "reorder"});
    ASSERT_EQ(tsv.status, 0) << tsv.err;
    // Days of cover come from the unrounded rate: 8 in stock over 364 days is about 0.154 a week,
    // printed as 0.2, whereas 8 / 0.2 weeks would give 280 days. Covering 400 days takes about
    // 8.8, and the 5 on order more than fill the gap, so Widget's suggestion is 0.0.
    EXPECT_EQ(tsv.out,
              "Item Name\tIn Stock\tOn Order\tReorder Level\tSold per Week\tDays of Cover\t"
              "Suggested Order\n"
              "Anchor\t1.0\t0.0\t2.0\t0.0\t-\t5.0\n"
              "Widget\t8.0\t5.0\t0.0\t0.2\t364\t0.0\n");

    const CliResult csv = Run({"list", "reorder", "--format", "csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    // Anchor has no sales, so its days of cover have no value: an empty field here, "-" in the
    // tabbed text and null in JSON.
    EXPECT_THAT(csv.out, HasSubstr("\r\nAnchor,1,0,2,0,,5\r\n"));

    const CliResult json = Run({"list", "reorder", "--format", "json"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_THAT(json.out, HasSubstr(R"({"itemName":"Anchor","inStock":1.0,"onOrder":0.0,)"
                                    R"("reorderLevel":2.0,"soldPerWeek":0.0,"daysOfCover":null,)"
                                    R"("suggested":5.0})"));
    EXPECT_THAT(json.out, HasSubstr(R"("itemName":"Widget")"));
    EXPECT_THAT(json.out, ::testing::Not(HasSubstr("bolt")));

    const CliResult wrong = Run({"list", "reorder", "--sort", "itemName"});
    // A refused option exits with 2, unlike the 1 for an item that is not found.
    EXPECT_EQ(wrong.status, 2);
    EXPECT_THAT(wrong.err, HasSubstr("--sort"));
}

}  // namespace
}  // namespace tavrin::testing
