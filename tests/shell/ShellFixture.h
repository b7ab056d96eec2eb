// Starts the real application in a scratch working directory with a settings
// file of its own, every message box, file dialog and document opener
// scripted, and the splash's times cut short.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/DocumentOpener.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/PrintDialog.h"
#include "platform/TemplateDialog.h"
#include "platform/settings/SettingsStore.h"
#include "shell/TavrinApp.h"
#include "views/VendorViewList.h"

namespace tavrin::test {

class ShellTest : public ::testing::Test {
protected:
    static constexpr std::chrono::milliseconds kSplashSwitch{15};
    static constexpr std::chrono::milliseconds kSplashClose{60};

    void SetUp() override {
        ASSERT_TRUE(scratch_.isValid());
        previousDir_ = QDir::currentPath();
        dir_ = scratch_.path().toStdString();
        std::filesystem::create_directory(dir_ / "data");
        QDir::setCurrent(QString::fromStdString((dir_ / "data").string()));
        SettingsStore::SetFileOverrideForTesting((dir_ / "settings.ini").string());
        MessageBox::SetTestMode(true);
        FileDialog::SetTestMode(true);
        DocumentOpener::SetTestMode(true);
        PrintDialog::SetTestMode(true);
    }

    void TearDown() override {
        Stop();
        MessageBox::SetTestMode(false);
        FileDialog::SetTestMode(false);
        DocumentOpener::SetTestMode(false);
        PrintDialog::SetTestMode(false);
        // A scripted form turns its test mode on; it must not outlive the test.
        TemplateDialog::SetTestMode(false);
        SettingsStore::SetFileOverrideForTesting(std::nullopt);
        QDir::setCurrent(previousDir_);
    }

    // Starts the program (returning once its frame is shown).
    CMainFrame& Start() {
        Stop();
        FrameOptions options;
        options.splashSwitch = kSplashSwitch;
        options.splashClose = kSplashClose;
        // No help documents beside the program but those a test puts there.
        options.programDirectory = dir_ / "bin";
        app_ = std::make_unique<CTavrinApp>(options);
        EXPECT_TRUE(app_->InitInstance());
        return *app_->MainFrame();
    }
    // Closes the frame as the user would, then ends the program.
    void Stop() {
        if (app_) {
            app_->MainFrame()->close();
            app_.reset();
        }
    }
    CMainFrame& Frame() { return *app_->MainFrame(); }

    CVendorViewList* VendorList() {
        auto* view = dynamic_cast<FrameViewOf<CVendorViewList>*>(Frame().ActiveView());
        return view != nullptr ? &view->Get() : nullptr;
    }

    std::filesystem::path Data(const std::string& name) const { return dir_ / "data" / name; }
    std::string Read(const std::string& name) const {
        std::ifstream in(Data(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(Data(name), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // A store over the test's settings file, for reading what the program wrote.
    std::unique_ptr<SettingsStore> Settings() const {
        return std::make_unique<SettingsStore>((dir_ / "settings.ini").string());
    }

    QTemporaryDir scratch_;
    QString previousDir_;
    std::filesystem::path dir_;
    std::unique_ptr<CTavrinApp> app_;
};

}  // namespace tavrin::test
