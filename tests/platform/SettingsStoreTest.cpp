/*
 * Checks that print, view and column settings survive in a file and fall back to defaults when
 * absent or unreadable. The Read and Write helpers work on a SettingsStore, which the tests also
 * query directly to pin down the section and key names. Each test has its own temporary directory,
 * so it begins with no stored values.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/settings/ProfileSettings.h"
#include "platform/settings/SettingsStore.h"

namespace tavrin {
namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    std::string Path() const { return dir_.filePath("Tavrin.conf").toStdString(); }
    QTemporaryDir dir_;
};

TEST_F(SettingsStoreTest, EmptyStoreGivesTheStartingValues) {
    SettingsStore store(Path());
    CustomPrintSettings print = ReadCustomPrintSettings(store);
    EXPECT_EQ(print.linesPerPage, 64);
    EXPECT_EQ(print.charsPerLine, 80);
    EXPECT_EQ(print.company, "");
    EXPECT_EQ(ReadCurrentView(store), 0);
    EXPECT_EQ(store.GetProfileString("Custom Print", "Company", "none"), "none");
}

TEST_F(SettingsStoreTest, ValuesSurviveAReopenUnderTheirSectionsAndKeys) {
    {
        // The inner block destroys this store before the next one opens the same file, so the
        // values read below must have come from disk.
        SettingsStore store(Path());
        ASSERT_TRUE(WriteCustomPrintSettings(store, {50, 132, "Caf\xE9 & Sons"}));
        ASSERT_TRUE(WriteCurrentView(store, 3));
        const int widths[] = {120, 0, 75};
        ASSERT_TRUE(WriteColumnWidths(store, settings_names::kItemSection, widths));
    }
    SettingsStore store(Path());
    CustomPrintSettings print = ReadCustomPrintSettings(store);
    EXPECT_EQ(print.linesPerPage, 50);
    EXPECT_EQ(print.charsPerLine, 132);
    EXPECT_EQ(print.company, "Caf\xE9 & Sons");  // an 8-bit text comes back byte for byte
    EXPECT_EQ(store.GetProfileInt("View", "Current", -1), 3);
    // A stored width of 0 is a real value: the default of -1 would show up if it were taken for a
    // missing key.
    EXPECT_EQ(store.GetProfileInt("Item", "Column1", -1), 0);

    // Stored widths win; a column never written keeps its default.
    const int defaults[] = {10, 20, 30, 40};
    EXPECT_EQ(ReadColumnWidths(store, "Item", defaults), (std::vector<int>{120, 0, 75, 40}));
    EXPECT_EQ(ReadColumnWidths(store, "Vendor", defaults), (std::vector<int>{10, 20, 30, 40}));
}

TEST_F(SettingsStoreTest, AnIntegerSettingHoldingTextReadsAsItsDefault) {
    SettingsStore store(Path());
    store.WriteProfileString("Custom Print", "LinesPerPage", "lots");
    EXPECT_EQ(ReadCustomPrintSettings(store).linesPerPage, 64);
    // Spaces around a number are accepted, unlike the word above.
    store.WriteProfileString("Custom Print", "LinesPerPage", " 70 ");
    EXPECT_EQ(ReadCustomPrintSettings(store).linesPerPage, 70);
}

TEST_F(SettingsStoreTest, OverrideRedirectsStoresMadeWithoutAPath) {
    // The override is static and outlives this test unless cleared. The checks before the reset
    // are EXPECTs, which do not return early, so a failed one still lets the reset run.
    SettingsStore::SetFileOverrideForTesting(Path());
    {
        SettingsStore store;
        EXPECT_EQ(store.Location(), Path());
        store.WriteProfileInt("View", "Current", 5);
    }
    EXPECT_EQ(SettingsStore(Path()).GetProfileInt("View", "Current", 0), 5);
    SettingsStore::SetFileOverrideForTesting(std::nullopt);
    EXPECT_NE(SettingsStore().Location(), Path());
}

TEST(ColumnKey, FollowsTheColumnNumber) {
    EXPECT_EQ(ColumnKey(0), "Column0");
    EXPECT_EQ(ColumnKey(6), "Column6");
}

}  // namespace
}  // namespace tavrin
