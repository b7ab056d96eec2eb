// Two windows on one inventory kept in PostgreSQL: a change in one shows in
// the other while it is idle, the later change of the same record is
// refused, and a server that goes away and comes back loses nothing.
#include <QTest>

#include "data/DataFiles.h"
#include "data/FixedText.h"
#include "server/ServerModule.h"
#include "tests/data/DataFixtures.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/ThrowawayPostgres.h"
#include "views/Saving.h"

namespace tavrin::test {
namespace {

using tavrin::testing::ThrowawayPostgres;
using tavrin::testing::WithThrowawayPostgres;

class ServerFrameTest : public WithThrowawayPostgres<ShellTest> {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(server_->Started()) << server_->Log();
        // Uploaded from tables of a directory, as the tool's upload does.
        const std::filesystem::path shop = dir_ / "shop";
        std::filesystem::create_directory(shop);
        CVendorData vendors(shop);
        CInventoryData inventory(shop);
        ASSERT_EQ(vendors.AddVendor(tavrin::testing::Vendor("Acme", "Reno")), 0);
        ASSERT_EQ(vendors.AddVendor(tavrin::testing::Vendor("Zeta", "Elko")), 0);
        ASSERT_EQ(inventory.AddItem(tavrin::testing::Item("Widget", "W1", 5, "Acme")), 0);
        url_ = server_->NewDatabase("counter");
        std::string problem;
        const ServerModule* module = LoadServerModule(problem);
        ASSERT_TRUE(module) << problem;
        ASSERT_TRUE(module->Upload(url_, vendors, inventory, problem)) << problem;
        MessageBox::ClearShown();
    }
    void TearDown() override {
        for (auto& app : apps_)
            if (app && app->MainFrame())
                app->MainFrame()->close();
        apps_.clear();
        ShellTest::TearDown();
    }

    CMainFrame& Window() {
        FrameOptions options;
        options.splashSwitch = kSplashSwitch;
        options.splashClose = kSplashClose;
        options.programDirectory = dir_ / "bin";
        options.serverTarget = url_;
        apps_.push_back(std::make_unique<CTavrinApp>(options));
        EXPECT_TRUE(apps_.back()->InitInstance());
        return *apps_.back()->MainFrame();
    }
    static void SetCity(CMainFrame& frame, int row, const char* city) {
        VendorRecord v = frame.Vendors().AllVendors()[static_cast<std::size_t>(row)];
        SetField(v.primaryCity, city);
        ASSERT_EQ(frame.Vendors().ReplaceVendor(v, row), 0);
    }
    static std::string City(CMainFrame& frame, int row) {
        return std::string(
            FieldText(frame.Vendors().AllVendors()[static_cast<std::size_t>(row)].primaryCity));
    }
    // Lets events flow until `done` or five seconds passed.
    static bool Within(const std::function<bool()>& done) {
        for (int i = 0; i < 100 && !done(); ++i)
            QTest::qWait(50);
        return done();
    }
    static bool Told(const std::string& part) {
        for (const ShownMessage& m : MessageBox::Shown())
            if (m.text.find(part) != std::string::npos)
                return true;
        return false;
    }

    std::string url_;
    std::vector<std::unique_ptr<CTavrinApp>> apps_;
};

TEST_F(ServerFrameTest, AServerItCannotUseIsToldAndNoWindowOpens) {
    server_->Query("counter", "UPDATE tallyvane_schema SET version = 99");
    const std::pair<std::string, std::string> cases[] = {
        {"postgresql:///counter?host=/nonexistent&user=tavrin", "cannot be used"},
        {url_, "schema version 99"},
    };
    for (const auto& [target, told] : cases) {
        MessageBox::ClearShown();
        FrameOptions options;
        options.serverTarget = target;
        CTavrinApp app(options);
        EXPECT_FALSE(app.InitInstance());
        EXPECT_EQ(app.MainFrame(), nullptr);
        EXPECT_TRUE(Told(told)) << target;
    }
}

TEST_F(ServerFrameTest, AChangeInOneWindowShowsInTheOtherWhileItIsIdle) {
    CMainFrame& first = Window();
    CMainFrame& second = Window();
    SetCity(first, 0, "Sparks");
    ASSERT_TRUE(SaveVendors(first, &first));
    EXPECT_TRUE(Within([&] { return City(second, 0) == "Sparks"; }));
    EXPECT_TRUE(MessageBox::Shown().empty());
}

TEST_F(ServerFrameTest, TheLaterChangeOfTheSameRecordIsRefusedAndTheWindowShowsTheRecord) {
    CMainFrame& first = Window();
    CMainFrame& second = Window();
    SetCity(first, 0, "Sparks");
    ASSERT_TRUE(SaveVendors(first, &first));
    // The second window changes the record before it heard of the first's.
    SetCity(second, 0, "Carson");
    EXPECT_FALSE(SaveVendors(second, &second));
    EXPECT_TRUE(Told("Another copy of Tallyvane changed this data"));
    EXPECT_TRUE(Within([&] { return City(second, 0) == "Sparks"; }));
    // Another record it changes is saved.
    SetCity(second, 1, "Ely");
    EXPECT_TRUE(SaveVendors(second, &second));
    EXPECT_TRUE(Within([&] { return City(first, 1) == "Ely" && City(first, 0) == "Sparks"; }));
}

TEST_F(ServerFrameTest, AfterASaveTheRowsAreTheServersSoTheNextChangeReachesItsRecord) {
    CMainFrame& first = Window();
    CMainFrame& second = Window();
    // The first window adds a vendor ahead of the others.
    ASSERT_EQ(first.Vendors().AddVendor(tavrin::testing::Vendor("Aardvark", "Fallon")), 0);
    ASSERT_TRUE(SaveVendors(first, &first));
    // The second, before it heard of it, changes Acme (its row 0), then
    // Acme again, which is now row 1 of what the server holds.
    SetCity(second, 0, "Sparks");
    ASSERT_TRUE(SaveVendors(second, &second));
    ASSERT_EQ(City(second, 1), "Sparks");
    SetCity(second, 1, "Carson");
    ASSERT_TRUE(SaveVendors(second, &second));
    CMainFrame& later = Window();
    EXPECT_EQ(City(later, 0), "Fallon");
    EXPECT_EQ(City(later, 1), "Carson");
}

TEST_F(ServerFrameTest, ChangesOneAfterAnotherInOneWindowEachReachTheirRecord) {
    CMainFrame& window = Window();
    // A vendor ahead of the others, then Acme (now row 1) changed twice.
    ASSERT_EQ(window.Vendors().AddVendor(tavrin::testing::Vendor("Aardvark", "Fallon")), 0);
    ASSERT_TRUE(SaveVendors(window, &window));
    SetCity(window, 1, "Sparks");
    ASSERT_TRUE(SaveVendors(window, &window));
    SetCity(window, 1, "Carson");
    ASSERT_TRUE(SaveVendors(window, &window));
    CMainFrame& later = Window();
    EXPECT_EQ(City(later, 0), "Fallon");
    EXPECT_EQ(City(later, 1), "Carson");
    EXPECT_EQ(City(later, 2), "Elko");
}

TEST_F(ServerFrameTest, AChangeWhileTheServerIsAwayIsKeptAndSavedWhenItIsBack) {
    CMainFrame& window = Window();
    ASSERT_TRUE(server_->Stop());
    SetCity(window, 0, "Sparks");
    EXPECT_FALSE(SaveVendors(window, &window));
    EXPECT_TRUE(Told("cannot be reached"))
        << MessageBox::Shown().size()
        << (MessageBox::Shown().empty() ? "" : MessageBox::Shown().back().text);
    EXPECT_EQ(City(window, 0), "Sparks");
    ASSERT_TRUE(server_->Start());
    EXPECT_TRUE(Within([&] { return Told("The connection to the server"); }));
    EXPECT_FALSE(window.Vendors().HasUnsavedChanges()) << MessageBox::Shown().back().text;
    // What a window opened now reads.
    CMainFrame& later = Window();
    EXPECT_EQ(City(later, 0), "Sparks");
}

}  // namespace
}  // namespace tavrin::test
