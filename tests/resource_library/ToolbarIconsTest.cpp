// Every toolbar button has its own picture of the button size.
#include <QImage>

#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "resources/ToolbarIcons.h"

namespace tavrin {
namespace {

TEST(ToolbarIcons, EveryButtonOfTheSixBarsHasItsOwnPicture) {
    // The buttons of the file, vendor, item, view, customer and activity bars.
    const std::vector<int> buttons = {
        32845, 32771, 57607, 57664,                       //
        32825, 32793, 32795, 32798, 32796, 32801, 32802,  //
        32805, 32806, 32807, 32808, 32809, 32812, 32811,  //
        32777, 32776, 32830, 32852, 32823, 32824, 32890,  //
        32858, 32853, 32855, 32854,                       //
        32778, 32779, 32780, 32841, 32834, 32861, 32833,  //
    };
    // Holds the raw pixels of each icon so far, so a duplicate is found against all earlier
    // buttons and not just the previous one.
    std::set<QByteArray> seen;
    for (int command : buttons) {
        SCOPED_TRACE(command);
        const QImage icon = ToolbarIcon(command);
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.size(), QSize(kToolbarIconWidth, kToolbarIconHeight));
        EXPECT_TRUE(icon.hasAlphaChannel()) << "transparent ground";
        // One common format makes equal pictures equal byte for byte, whatever format each came
        // in. At 32 bits a pixel the rows also need no padding, so no stray bytes enter the
        // comparison.
        const QImage rgba = icon.convertToFormat(QImage::Format_ARGB32);
        // QByteArray copies the pixels, which must outlive this pass's image. The insert reports
        // false when the same bytes are already in the set.
        EXPECT_TRUE(seen.insert(QByteArray(reinterpret_cast<const char*>(rgba.constBits()),
                                           rgba.sizeInBytes()))
                        .second)
            << "same picture as another button";
    }
    const std::vector<int> withPictures = ToolbarIconCommands();
    // Compared as sets, so order does not matter, but a picture for a command not listed above
    // fails just as a missing one does.
    EXPECT_EQ(std::set<int>(buttons.begin(), buttons.end()),
              std::set<int>(withPictures.begin(), withPictures.end()));
    EXPECT_TRUE(ToolbarIcon(0).isNull()) << "separator";
    EXPECT_TRUE(ToolbarIcon(57665).isNull()) << "menu-only command";
}

}  // namespace
}  // namespace tavrin
