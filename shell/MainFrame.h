// CMainFrame: the program's one main window. It owns the vendor and
// inventory tables for the whole run (loaded when it is made, written when it
// closes), the settings store, the menu, the six toolbars and the status bar,
// and shows one view at a time. Commands go to the active view, then to the
// frame, then to the application; one that none of them handles is disabled.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include "data/Checkpoint.h"
#include "data/InventoryData.h"
#include "data/VendorData.h"
#include "platform/CommandMap.h"
#include "platform/settings/ProfileSettings.h"
#include "platform/settings/SettingsStore.h"
#include "shell/CommandTarget.h"
#include "shell/FrameView.h"
#include "views/ListHost.h"

class QAction;
class QLabel;
class QToolBar;

namespace tavrin {

class CSplashDlg;
class CTavrinDoc;
class ServerLink;

struct FrameOptions {
    // Where the data files are; the working directory when empty.
    std::filesystem::path dataDirectory;
    // The directory of the program's binary, from which its own help
    // documents are found; the running binary's when empty.
    std::filesystem::path programDirectory;
    // The splash's two times; tests shorten them.
    std::chrono::milliseconds splashSwitch{1500};
    std::chrono::milliseconds splashClose{5000};
    // The inventory's server as the user named it (a libpq URL or service),
    // empty for a data directory. The application connects to it; the frame
    // then gets the link (which the application owns), and `dataDirectory`
    // is the folder the link reads the inventory into.
    std::string serverTarget;
    ServerLink* server = nullptr;
};

class CMainFrame : public QMainWindow, public IListHost, public CommandTarget {
    Q_OBJECT
public:
    // Shows the splash, loads the tables, makes the first view, the bars and
    // the status bar and restores their state, reads the print settings.
    // `application` receives the commands nobody else handles.
    CMainFrame(CTavrinDoc& document, CommandTarget* application, FrameOptions options = {});
    ~CMainFrame() override;

    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // Waits, with events flowing, until the splash has closed itself, then
    // shows the frame maximised and tells the user about data files found
    // damaged at load.
    void ShowAfterSplash();
    // The splash while it is up; nullptr once it is gone.
    CSplashDlg* Splash() const;

    // The tables and settings the views and reports use.
    CVendorData& Vendors() override { return vendors_; }
    CInventoryData& Inventory() override { return inventory_; }
    SettingsStore& Settings() override { return settings_; }
    ListPrintSettings PrintSettings() const override;
    // Why the data could not be loaded at all (see startProblem_).
    const SaveResult& StartProblem() const { return startProblem_; }
    // Another program was still saving the data when the load stopped
    // waiting for it; StartProblem() is then not Saved() either.
    bool DataInUseAtStart() const { return dataInUseAtStart_; }
    std::filesystem::path DataDirectory() const override { return dataDirectory_; }
    // Brings the data files up to date in the background once the user has
    // paused for kCheckpointPause, or at once when the journal grows long.
    void ChangeSaved() override;
    std::optional<ServerSave> SaveToServer() override;
    bool OnServer() const override { return options_.server != nullptr; }
    static constexpr std::chrono::milliseconds kCheckpointPause{2000};
    const CustomPrintSettings& CustomPrint() const { return printSettings_; }
    CTavrinDoc& Document() { return document_; }

    // --- Views --------------------------------------------------------------
    int CurrentView() const { return currentView_; }
    CFrameView* ActiveView() const { return view_; }
    // Replaces the view shown by a new view `number`; false (the old view
    // stays) when there is no such view, the title changing all the same, or
    // when the view refused to be shown (the item report of no item). The old
    // view is deleted once control is back in the event loop, as one of its
    // own commands may be what replaced it.
    bool ShowView(int number);
    // Shows the purchases of `customer` (view 6), titled with its name.
    void ShowCustomerPurchases(const CustomerRecord& customer);
    // The customer the purchases view was last asked for.
    const CustomerRecord& PurchasesCustomer() const { return purchasesCustomer_; }

    // --- Commands -----------------------------------------------------------
    // Routes command `id` as a menu item or button would; false when nothing
    // handles it.
    bool RunCommand(int id);
    bool IsCommandEnabled(int id) const;
    // Enables exactly the actions that something on the route handles.
    void UpdateCommands();
    // The action of command `id` (menu, button or accelerator), or nullptr.
    QAction* Action(int id) const;

    // The frame's own commands.
    bool CanHandle(int id) const override;
    void HandleCommand(int id) override;

    // --- Bars ---------------------------------------------------------------
    // The toolbar with control id `barId`, or nullptr.
    QToolBar* Bar(int barId) const;
    // Shows or hides a toolbar or (kStatusBarId) the status bar.
    void ShowControlBar(int barId, bool show);
    bool IsControlBarVisible(int barId) const;

    // The help documents, in the working directory.
    static constexpr char kGettingStartedDoc[] = "tavrin20.doc";
    static constexpr char kManualDoc[] = "manual.doc";

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Another copy changed the server's inventory: read it and refill, once
    // no form is open and nothing unsaved would be lost.
    void OnServerChange();
    void OnServerBack();
    // The tables read again from their files, and the view shown made anew.
    void ReloadAndRefill();
    void CreateMenus();
    void CreateAccelerators();
    void CreateBars();
    QAction* MakeAction(int id, const QString& text);
    void LoadBarState();
    void SaveBarState();
    void ShowFloatingBars();
    void ReportLoadDamage();

    // The frame's commands: menu and toolbar ids to their handlers.
    static const CommandMap<CMainFrame>& Commands();

    // Frame commands.
    void OnExit();
    void OnToggleVendorBar();
    void OnGettingStarted();
    void OnManual();
    void OnSave();
    // A view's show command, and a view's command chosen from another view.
    void OnShowView(int id);
    void OnFromAnyView(int id);
    void OnBackup();
    void OnRestore();
    void OnImport();
    void OnPurge();
    void OnRemoveAll();
    void OnToolbars();
    void OnCustomPrint();
    void OnHelpDocument(const char* fileName);

    CTavrinDoc& document_;
    CommandTarget* application_;
    FrameOptions options_;
    std::filesystem::path dataDirectory_;
    SettingsStore settings_;
    // A child of the frame, deleted once it has closed itself.
    QPointer<CSplashDlg> splash_;
    CVendorData vendors_;
    CInventoryData inventory_;
    // Not Saved() when a change stopped half-way could not be finished: the
    // files were then not read, and the program must not go on.
    SaveResult startProblem_;
    bool dataInUseAtStart_ = false;
    bool firstSize_ = true;
    int currentView_ = -1;
    CustomerRecord purchasesCustomer_{};
    // The view shown: its widget is the frame's central widget.
    QPointer<CFrameView> view_;
    CustomPrintSettings printSettings_;
    std::map<int, QAction*> actions_;
    std::map<int, QToolBar*> bars_;
    // Floating bars restored hidden, to be shown once the frame is.
    std::vector<QToolBar*> floatingAtStart_;
    QLabel* capsPane_ = nullptr;
    QLabel* numPane_ = nullptr;
    QLabel* scrollPane_ = nullptr;
    std::vector<FileDamage> damageAtLoad_;
    // Goes before the tables' users: it waits for a run at its end.
    std::unique_ptr<BackgroundCheckpoint> checkpoint_;
    QTimer* checkpointTimer_ = nullptr;
    class LockKeyWatcher;
    std::unique_ptr<LockKeyWatcher> lockWatcher_;
};

}  // namespace tavrin
