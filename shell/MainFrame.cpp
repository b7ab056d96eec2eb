#include "shell/MainFrame.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <algorithm>
#include <ctime>
#include <fstream>

#include "data/DataFiles.h"
#include "data/FileCommit.h"
#include "data/FixedText.h"
#include "data/Journal.h"
#include "data/SafetyBackup.h"
#include "forms/BitmapDialog.h"
#include "forms/CustomPrintDlg.h"
#include "forms/ImportDlg.h"
#include "forms/SplashDlg.h"
#include "forms/ToolbarsDlg.h"
#include "platform/DataLocation.h"
#include "platform/DocumentOpener.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/PrintDialog.h"
#include "platform/QtText.h"
#include "resource_library/tavart.h"
#include "resources/AppIcon.h"
#include "resources/CommandIds.h"
#include "resources/MainMenu.h"
#include "resources/StringTexts.h"
#include "resources/ToolbarIcons.h"
#include "resources/Toolbars.h"
#include "shell/ServerLink.h"
#include "shell/TavrinDoc.h"
#include "views/ActivityPurge.h"
#include "views/RemoveAllItems.h"
#include "views/Saving.h"

namespace tavrin {
namespace {

using namespace view_number;

std::filesystem::path DataDirectoryOf(const FrameOptions& options) {
    return options.dataDirectory.empty() ? std::filesystem::current_path() : options.dataDirectory;
}

QString MenuTextWithoutMnemonic(std::string_view text) {
    QString t = ToQString(text.substr(0, text.find('\t')));
    t.remove(QLatin1Char('&'));
    return t;
}

constexpr char kBarStateKey[] = "State";
constexpr char kStatusBarKey[] = "StatusBar";
constexpr char kGeometryKey[] = "Geometry";

// The window's normal size on a first run: most of the work area, centred,
// so that restoring the maximised window leaves its title bar on screen.
QRect FirstRunGeometry(const QRect& area) {
    QRect r(QPoint(0, 0), area.size() * 4 / 5);
    r.moveCenter(area.center());
    return r;
}

// `r` moved (and if need be shrunk) to lie within `area`.
QRect ClampedTo(QRect r, const QRect& area) {
    r.setSize(r.size().boundedTo(area.size()));
    r.moveLeft(std::clamp(r.left(), area.left(), area.right() + 1 - r.width()));
    r.moveTop(std::clamp(r.top(), area.top(), area.bottom() + 1 - r.height()));
    return r;
}

// The commands views take from the frame: each kind's show command, or the
// commands it runs from any view.
std::vector<int> ViewCommands(int FrameViewKind::*command) {
    std::vector<int> ids;
    for (const FrameViewKind& kind : FrameViewKinds()) {
        if (kind.*command != 0) {
            ids.push_back(kind.*command);
        }
    }
    return ids;
}
std::vector<int> ViewCommands(std::span<const int> FrameViewKind::*commands) {
    std::vector<int> ids;
    for (const FrameViewKind& kind : FrameViewKinds()) {
        ids.insert(ids.end(), (kind.*commands).begin(), (kind.*commands).end());
    }
    return ids;
}

constexpr char kBackupFilter[] = "Inventory Backup Files (*.inv)|*.inv|All Files (*.*)|*.*||";

constexpr char kFileErrorText[] =
    "Unable to locate document. Please ensure that the working directory is set correctly if "
    "you are running  this program froma shortcut.";

std::string NoViewerText(const std::string& document) {
    return "The document " + document +
           " is there, but no program to show it is installed. The help documents are web "
           "pages: install a web browser, such as Firefox, to read them.";
}

}  // namespace

// The CAP, NUM and SCRL panes show a lock key's name while it is on. The
// keyboard LEDs say so where the system exposes them; elsewhere the panes
// follow the lock keys pressed while the program runs.
class CMainFrame::LockKeyWatcher : public QObject {
public:
    explicit LockKeyWatcher(CMainFrame& frame) : frame_(frame) {
        FindLeds();
        qApp->installEventFilter(this);
        if (!leds_[0].isEmpty() || !leds_[1].isEmpty() || !leds_[2].isEmpty()) {
            connect(&poll_, &QTimer::timeout, this, [this] { ReadLeds(); });
            poll_.start(500);
            ReadLeds();
        }
        Show();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && !poll_.isActive()) {
            switch (static_cast<QKeyEvent*>(event)->key()) {
                case Qt::Key_CapsLock:
                    on_[0] = !on_[0];
                    Show();
                    break;
                case Qt::Key_NumLock:
                    on_[1] = !on_[1];
                    Show();
                    break;
                case Qt::Key_ScrollLock:
                    on_[2] = !on_[2];
                    Show();
                    break;
                default:
                    break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void FindLeds() {
        const char* suffixes[3] = {"::capslock", "::numlock", "::scrolllock"};
        QDir dir(QStringLiteral("/sys/class/leds"));
        for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            for (int i = 0; i < 3; ++i) {
                if (leds_[i].isEmpty() && name.endsWith(QLatin1String(suffixes[i]))) {
                    leds_[i] = dir.filePath(name + QStringLiteral("/brightness"));
                }
            }
        }
    }
    void ReadLeds() {
        for (int i = 0; i < 3; ++i) {
            QFile f(leds_[i]);
            if (!leds_[i].isEmpty() && f.open(QIODevice::ReadOnly)) {
                on_[i] = f.readAll().trimmed().toInt() != 0;
            }
        }
        Show();
    }
    void Show() {
        frame_.capsPane_->setText(on_[0] ? QStringLiteral("CAP") : QString());
        frame_.numPane_->setText(on_[1] ? QStringLiteral("NUM") : QString());
        frame_.scrollPane_->setText(on_[2] ? QStringLiteral("SCRL") : QString());
    }

    CMainFrame& frame_;
    QString leds_[3];
    bool on_[3] = {false, false, false};
    QTimer poll_;
};

CMainFrame::CMainFrame(CTavrinDoc& document, CommandTarget* application, FrameOptions options)
    : document_(document),
      application_(application),
      options_(std::move(options)),
      dataDirectory_(DataDirectoryOf(options_)),
      vendors_(dataDirectory_),
      inventory_(dataDirectory_) {
    setWindowIcon(AppIcon());
    setWindowTitle(ToQString(ViewTitle(kVendors)));
    // No print to a file may land on the files of this directory.
    PrintDialog::SetProtectedDirectory(dataDirectory_);

    // The splash stands while the data files are read.
    splash_ = new CSplashDlg(this);
    splash_->SetBackgroundBitmap(GetSplashID(), GetInstance());
    splash_->SetIntervals(options_.splashSwitch, options_.splashClose);
    splash_->Create();
    splash_->show();

    {
        // A change stopped half-way is finished first, and the four files
        // are read as one set, after another program's save, when it ends
        // within a reader's wait.
        const ConsistentRead read(dataDirectory_);
        startProblem_ = read.Recovery();
        dataInUseAtStart_ = read.InUse();
        if (startProblem_.Saved()) {
            // A missing file is an empty table on a first run; what a load
            // found damaged is told from LoadDamage() below. A load that runs
            // out of memory leaves its table empty and refuses every save of
            // it, which the save's own message then tells.
            (void)vendors_.LoadVendors();
            (void)inventory_.LoadInventory();
        }
    }
    checkpoint_ = std::make_unique<BackgroundCheckpoint>(dataDirectory_);
    checkpointTimer_ = new QTimer(this);
    checkpointTimer_->setSingleShot(true);
    checkpointTimer_->setInterval(kCheckpointPause);
    connect(checkpointTimer_, &QTimer::timeout, this, [this] { checkpoint_->Start(); });
    // The journal's base, ready before the first change.
    if (startProblem_.Saved() && !JournalStampOf(dataDirectory_) && options_.server == nullptr)
        checkpoint_->StartTakingBase();
    if (options_.server != nullptr) {
        connect(options_.server, &ServerLink::ChangeAnnounced, this, [this] { OnServerChange(); });
        connect(options_.server, &ServerLink::Reconnected, this, [this] { OnServerBack(); });
    }
    damageAtLoad_ = vendors_.LoadDamage();
    damageAtLoad_.insert(damageAtLoad_.end(), inventory_.LoadDamage().begin(),
                         inventory_.LoadDamage().end());

    CreateMenus();
    CreateAccelerators();
    ShowView(kVendors);
    CreateBars();
    LoadBarState();
    printSettings_ = ReadCustomPrintSettings(settings_);
    UpdateCommands();
}

CMainFrame::~CMainFrame() {
    // The views save their settings through the frame, so they go while it
    // is whole: the one shown and any replaced one not yet deleted.
    view_ = nullptr;
    for (CFrameView* view : findChildren<CFrameView*>()) {
        delete view->Widget();
    }
    PrintDialog::SetProtectedDirectory({});
}

CSplashDlg* CMainFrame::Splash() const {
    return splash_;
}

ListPrintSettings CMainFrame::PrintSettings() const {
    return {printSettings_.charsPerLine, printSettings_.linesPerPage, printSettings_.company};
}

// --- Start and close ---------------------------------------------------------

void CMainFrame::ShowAfterSplash() {
    if (splash_) {
        splash_->WaitUntilDone();
        delete splash_;
    }
    showMaximized();
    ShowFloatingBars();
    ReportLoadDamage();
}

void CMainFrame::ReportLoadDamage() {
    if (damageAtLoad_.empty()) {
        return;
    }
    std::string text;
    for (const FileDamage& d : damageAtLoad_) {
        text += "The data file " + d.file + " was found damaged (" + d.problem + ").";
        text += d.keptCopy.empty() ? " No copy of it could be kept."
                                   : " Its damaged contents were kept in " + d.keptCopy + ".";
        text += " What could be read has been loaded.\n\n";
    }
    text.resize(text.size() - 2);
    damageAtLoad_.clear();
    MessageBox::Show(this, text, "Damaged Data File", MsgStyle::Ok | MsgStyle::IconExclamation);
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    if (firstSize_) {
        firstSize_ = false;
        const int remembered = ReadCurrentView(settings_);
        const FrameViewKind* kind = FindFrameViewKind(remembered);
        ShowView(kind != nullptr && kind->remembered ? remembered : kVendors);
    }
    QMainWindow::resizeEvent(event);
}

void CMainFrame::ChangeSaved() {
    const std::optional<JournalStamp> journal = JournalStampOf(dataDirectory_);
    if (journal && journal->size > JournalBound() / 2) {
        checkpointTimer_->stop();
        checkpoint_->Start();
        return;
    }
    checkpointTimer_->start();  // again from now: the user is still at work
}

std::optional<IListHost::ServerSave> CMainFrame::SaveToServer() {
    if (options_.server == nullptr)
        return std::nullopt;
    const ServerLink::SaveOutcome outcome = options_.server->Save(vendors_, inventory_);
    // The tables take what the server holds now at once, so that the rows
    // of the next change are the rows the server's ids were read for.
    if (outcome.saved || outcome.refused) {
        vendors_.ReloadIfChanged();
        inventory_.ReloadIfChanged();
    }
    // A refused change: the view shows the records as they stand.
    if (outcome.refused)
        QTimer::singleShot(0, this, [this] { ReloadAndRefill(); });
    return ServerSave{outcome.saved, outcome.message};
}

void CMainFrame::OnServerChange() {
    // A form in hand works on the rows as they are; a change kept unsaved
    // (the server was away) is not thrown away by a reload.
    if (QApplication::activeModalWidget() != nullptr) {
        QTimer::singleShot(300, this, [this] { OnServerChange(); });
        return;
    }
    if (vendors_.HasUnsavedChanges() || inventory_.HasUnsavedChanges())
        return;
    std::string problem;
    if (options_.server->Refresh(problem))
        ReloadAndRefill();
}

void CMainFrame::OnServerBack() {
    const bool unsaved = vendors_.HasUnsavedChanges() || inventory_.HasUnsavedChanges();
    std::string text = "The connection to the server " + options_.server->Describe() + " is back.";
    MessageBox::Show(this, text, "Tallyvane", MsgStyle::Ok | MsgStyle::IconInformation);
    if (unsaved && !SaveAllData(*this, this))
        return;
    std::string problem;
    if (options_.server->Refresh(problem))
        ReloadAndRefill();
}

void CMainFrame::ReloadAndRefill() {
    vendors_.ReloadIfChanged();
    inventory_.ReloadIfChanged();
    // Views made from the tables alone are made anew; the item report keeps
    // the item it shows.
    const FrameViewKind* kind = FindFrameViewKind(currentView_);
    if (currentView_ == kPurchases)
        ShowCustomerPurchases(purchasesCustomer_);
    else if (kind != nullptr && kind->remembered)
        ShowView(currentView_);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Closing writes the files itself; a checkpoint that runs ends first.
    checkpointTimer_->stop();
    checkpoint_->Wait();
    if (!SaveBeforeClose(*this, this)) {
        event->ignore();
        return;
    }
    SaveBarState();
    WriteCurrentView(settings_, currentView_);
    QMainWindow::closeEvent(event);
}

// --- Menus, accelerators, bars -------------------------------------------------

QAction* CMainFrame::MakeAction(int id, const QString& text) {
    auto it = actions_.find(id);
    if (it != actions_.end()) {
        return it->second;
    }
    auto* action = new QAction(text, this);
    action->setData(id);
    action->setStatusTip(ToQString(CommandPrompt(id)));
    const std::string_view tip = CommandTip(id);
    if (!tip.empty()) {
        action->setToolTip(ToQString(tip));
    }
    connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    actions_[id] = action;
    return action;
}

void CMainFrame::CreateMenus() {
    // A menu item's shortcut text after the tab is shown, not bound: the
    // accelerator table binds the keys.
    std::function<void(QMenu*, const std::vector<MenuEntry>&)> fill =
        [&](QMenu* menu, const std::vector<MenuEntry>& entries) {
            for (const MenuEntry& e : entries) {
                switch (e.kind) {
                    case MenuEntry::Kind::Separator:
                        menu->addSeparator();
                        break;
                    case MenuEntry::Kind::Popup:
                        fill(menu->addMenu(ToQString(e.text)), e.children);
                        break;
                    case MenuEntry::Kind::Command:
                        menu->addAction(MakeAction(e.id, ToQString(e.text)));
                        break;
                }
            }
        };
    for (const MenuEntry& top : MainMenu()) {
        QMenu* menu = menuBar()->addMenu(ToQString(top.text));
        fill(menu, top.children);
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommands);
    }
    // F10 opens the first menu, as the desktop's own programs do.
    auto* menuKey = new QAction(this);
    menuKey->setShortcut(QKeySequence(Qt::Key_F10));
    menuKey->setShortcutContext(Qt::WindowShortcut);
    connect(menuKey, &QAction::triggered, this, [this] {
        const QList<QAction*> menus = menuBar()->actions();
        if (!menus.isEmpty()) {
            menuBar()->setActiveAction(menus.first());
        }
    });
    addAction(menuKey);
}

void CMainFrame::CreateAccelerators() {
    std::map<int, QList<QKeySequence>> keys;
    for (const Accelerator& a : MainAccelerators()) {
        keys[a.id].append(QKeySequence(QString::fromLatin1(a.keys)));
    }
    // Help commands that no key or item sends still reach the manual.
    for (int id : {ID_HELP_FINDER, ID_DEFAULT_HELP}) {
        keys.try_emplace(id);
    }
    for (auto& [id, sequences] : keys) {
        QAction* action = MakeAction(id, MenuTextWithoutMnemonic(CommandPrompt(id)));
        action->setShortcuts(sequences);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    // Mapped, though no item or button carries it: shows or hides the vendor bar.
    MakeAction(ID_VIEW_VENDORBAR, QStringLiteral("Toggle VendorBar"));
}

void CMainFrame::CreateBars() {
    for (const ToolbarLayout& layout : ToolbarLayouts()) {
        auto* bar = new QToolBar(this);
        bar->setObjectName(QStringLiteral("Bar%1").arg(layout.barId));
        bar->setWindowTitle(ToQString(layout.caption));
        if (layout.caption[0] == '\0') {
            // No caption when floating, but the toolbar area's menu names it
            // as the Toolbars dialog does rather than showing a blank entry.
            bar->toggleViewAction()->setText(QStringLiteral("File Toolbar"));
        }
        bar->setIconSize(QSize(16, 15));
        bar->setAllowedAreas(Qt::AllToolBarAreas);
        bar->setFloatable(true);
        bar->setMovable(true);
        for (int id : layout.buttons) {
            if (id == 0) {
                bar->addSeparator();
                continue;
            }
            QAction* action = Action(id);
            if (action == nullptr) {
                // A button of its own: named after its tip, or its prompt.
                std::string_view tip = CommandTip(id);
                action = MakeAction(id, ToQString(tip.empty() ? CommandPrompt(id) : tip).trimmed());
            }
            const QImage picture = ToolbarIcon(id);
            if (!picture.isNull()) {
                action->setIcon(QIcon(QPixmap::fromImage(picture)));
            }
            bar->addAction(action);
        }
        bars_[layout.barId] = bar;
    }
    for (int barId : ToolbarDockOrder()) {
        addToolBar(Qt::TopToolBarArea, bars_[barId]);
    }

    QStatusBar* status = statusBar();
    status->setObjectName(QStringLiteral("Bar%1").arg(kStatusBarId));
    capsPane_ = new QLabel(status);
    numPane_ = new QLabel(status);
    scrollPane_ = new QLabel(status);
    for (QLabel* pane : {capsPane_, numPane_, scrollPane_}) {
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane->setAlignment(Qt::AlignCenter);
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 12);
        status->addPermanentWidget(pane);
    }
    status->showMessage(QStringLiteral("Ready"));
    connect(status, &QStatusBar::messageChanged, this, [status](const QString& message) {
        if (message.isEmpty()) {
            status->showMessage(QStringLiteral("Ready"));
        }
    });
    lockWatcher_ = std::make_unique<LockKeyWatcher>(*this);
}

QToolBar* CMainFrame::Bar(int barId) const {
    auto it = bars_.find(barId);
    return it == bars_.end() ? nullptr : it->second;
}

void CMainFrame::ShowControlBar(int barId, bool show) {
    if (barId == kStatusBarId) {
        statusBar()->setVisible(show);
    } else if (QToolBar* bar = Bar(barId)) {
        std::erase(floatingAtStart_, bar);
        bar->setVisible(show);
    }
}

bool CMainFrame::IsControlBarVisible(int barId) const {
    if (barId == kStatusBarId) {
        return !statusBar()->isHidden();
    }
    QToolBar* bar = Bar(barId);
    const bool waiting = std::ranges::find(floatingAtStart_, bar) != floatingAtStart_.end();
    return bar != nullptr && (!bar->isHidden() || waiting);
}

void CMainFrame::LoadBarState() {
    const std::string state =
        settings_.GetProfileString(settings_names::kToolbarsSection, kBarStateKey);
    if (!state.empty()) {
        // Restoring shows a floating bar at once, on its own and before the
        // splash is gone, and the frame shown later covers it: it is kept off
        // the screen until the frame is shown.
        for (auto& [id, bar] : bars_) {
            bar->setAttribute(Qt::WA_DontShowOnScreen, true);
        }
        restoreState(QByteArray::fromBase64(QByteArray::fromStdString(state)));
        for (auto& [id, bar] : bars_) {
            if (bar->isFloating() && !bar->isHidden()) {
                bar->hide();
                floatingAtStart_.push_back(bar);
            }
            bar->setAttribute(Qt::WA_DontShowOnScreen, false);
        }
    }
    statusBar()->setVisible(
        settings_.GetProfileInt(settings_names::kToolbarsSection, kStatusBarKey, 1) != 0);
    const std::string geometry =
        settings_.GetProfileString(settings_names::kToolbarsSection, kGeometryKey);
    if (geometry.empty() ||
        !restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(geometry)))) {
        if (QScreen* screen = this->screen()) {
            setGeometry(FirstRunGeometry(screen->availableGeometry()));
        }
    }
}

void CMainFrame::ShowFloatingBars() {
    for (QToolBar* bar : floatingAtStart_) {
        // Where it was left, as long as that is on a screen still there;
        // else on the frame's screen.
        const QRect left = bar->geometry();
        QScreen* screen = QGuiApplication::screenAt(left.center());
        if (screen == nullptr) {
            screen = this->screen();
        }
        if (screen != nullptr) {
            bar->setGeometry(ClampedTo(left, screen->availableGeometry()));
        }
        // Kept above the frame by the window manager.
        bar->winId();
        if (QWindow* window = bar->windowHandle(); window != nullptr && windowHandle() != nullptr) {
            window->setTransientParent(windowHandle());
        }
        bar->show();
        bar->raise();
    }
    floatingAtStart_.clear();
}

void CMainFrame::SaveBarState() {
    settings_.WriteProfileString(settings_names::kToolbarsSection, kBarStateKey,
                                 saveState().toBase64().toStdString());
    settings_.WriteProfileInt(settings_names::kToolbarsSection, kStatusBarKey,
                              IsControlBarVisible(kStatusBarId) ? 1 : 0);
    settings_.WriteProfileString(settings_names::kToolbarsSection, kGeometryKey,
                                 saveGeometry().toBase64().toStdString());
}

// --- Views -------------------------------------------------------------------

bool CMainFrame::ShowView(int number) {
    const FrameViewKind* kind = FindFrameViewKind(number);
    CFrameView* view = kind != nullptr ? kind->create(*this) : nullptr;
    if (kind != nullptr && view == nullptr) {
        return false;  // refused, and the user told why
    }
    if (view != nullptr) {
        // Before the new view's first update, which reads what a view of its
        // kind saved.
        if (view_) {
            view_->SaveState();
        }
        view->InitialUpdate();
        // Hides the old view and deletes it later.
        setCentralWidget(view->Widget());
        view->Widget()->show();
        view->Widget()->setFocus();
        view_ = view;
        currentView_ = number;
    }
    setWindowTitle(ToQString(ViewTitle(number)));
    UpdateCommands();
    return view != nullptr;
}

void CMainFrame::ShowCustomerPurchases(const CustomerRecord& customer) {
    purchasesCustomer_ = customer;
    if (ShowView(kPurchases)) {
        setWindowTitle(ToQString(PurchasesTitle(customer)));
    }
}

// --- Command routing ---------------------------------------------------------

QAction* CMainFrame::Action(int id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

bool CMainFrame::IsCommandEnabled(int id) const {
    return (view_ && view_->CanHandle(id)) || CanHandle(id) ||
           (application_ != nullptr && application_->CanHandle(id));
}

void CMainFrame::UpdateCommands() {
    for (auto& [id, action] : actions_) {
        action->setEnabled(IsCommandEnabled(id));
    }
}

bool CMainFrame::RunCommand(int id) {
    bool handled = true;
    if (view_ && view_->CanHandle(id)) {
        view_->HandleCommand(id);
    } else if (CanHandle(id)) {
        HandleCommand(id);
    } else if (application_ != nullptr && application_->CanHandle(id)) {
        application_->HandleCommand(id);
    } else {
        handled = false;
    }
    UpdateCommands();
    return handled;
}

const CommandMap<CMainFrame>& CMainFrame::Commands() {
    using Map = CommandMap<CMainFrame>;
    static const Map map{
        Map::On({ID_FILE_BACKUP, ID_FILE_BACKUP_TB}, &CMainFrame::OnBackup),
        Map::On({ID_FILE_RESTORE, ID_FILE_RESTORE_TB}, &CMainFrame::OnRestore),
        Map::On({ID_FILE_IMPORT}, &CMainFrame::OnImport),
        Map::On({ID_FILE_CUSTOM_PRINT}, &CMainFrame::OnCustomPrint),
        Map::On({ID_APP_EXIT}, &CMainFrame::OnExit),
        Map::On({ID_VIEW_TOOLBARS}, &CMainFrame::OnToolbars),
        Map::On({ID_VIEW_VENDORBAR}, &CMainFrame::OnToggleVendorBar),
        Map::On({ID_ITEM_REMOVE_ALL}, &CMainFrame::OnRemoveAll),
        Map::On({ID_ACTIVITY_PURGE}, &CMainFrame::OnPurge),
        Map::On({ID_HELP_GETTING_STARTED}, &CMainFrame::OnGettingStarted),
        Map::On({ID_HELP_MANUAL, ID_HELP, ID_CONTEXT_HELP, ID_HELP_FINDER, ID_DEFAULT_HELP},
                &CMainFrame::OnManual),
        // The document holds nothing, so there is nothing to save.
        Map::On({ID_FILE_SAVE}, &CMainFrame::OnSave),
        Map::Entry{ViewCommands(&FrameViewKind::showCommand),
                   [](CMainFrame& frame, int id) { frame.OnShowView(id); },
                   {}},
        Map::Entry{ViewCommands(&FrameViewKind::fromAnyView),
                   [](CMainFrame& frame, int id) { frame.OnFromAnyView(id); },
                   {}},
    };
    return map;
}

bool CMainFrame::CanHandle(int id) const {
    return Commands().CanRun(*this, id);
}

void CMainFrame::HandleCommand(int id) {
    Commands().Run(*this, id);
}

void CMainFrame::OnExit() {
    close();
}

void CMainFrame::OnToggleVendorBar() {
    ShowControlBar(kVendorBarId, !IsControlBarVisible(kVendorBarId));
}

void CMainFrame::OnGettingStarted() {
    OnHelpDocument(kGettingStartedDoc);
}

void CMainFrame::OnManual() {
    OnHelpDocument(kManualDoc);
}

void CMainFrame::OnSave() {}

void CMainFrame::OnShowView(int id) {
    for (const FrameViewKind& kind : FrameViewKinds()) {
        if (kind.showCommand == id) {
            ShowView(kind.number);
            return;
        }
    }
}

void CMainFrame::OnFromAnyView(int id) {
    for (const FrameViewKind& kind : FrameViewKinds()) {
        if (std::ranges::find(kind.fromAnyView, id) != kind.fromAnyView.end()) {
            if (ShowView(kind.number) && view_->CanHandle(id)) {
                view_->HandleCommand(id);
            }
            return;
        }
    }
}

// --- Frame commands ------------------------------------------------------------

void CMainFrame::OnBackup() {
    FileDialogRequest request;
    request.save = true;
    request.title = "Backup Inventory";
    request.defaultExtension = "inv";
    request.fileName = "backup.inv";
    request.filter = kBackupFilter;
    request.flags = FileFlag::HideReadOnly | FileFlag::OverwritePrompt;
    std::optional<std::string> path = FileDialog::Run(this, request);
    if (!path) {
        return;
    }
    if (IsDataFile(dataDirectory_, *path)) {
        MessageBox::Show(this,
                         "The file " + *path +
                             " is one of the data files and cannot hold the backup. Choose "
                             "another file.",
                         "Backup Inventory", MsgStyle::Ok | MsgStyle::IconExclamation);
        return;
    }
    // A backup the user believes made but that is not there loses data later.
    std::string problem;
    if (inventory_.WriteBackup(*path, vendors_, &problem) == kNotDone) {
        MessageBox::Show(this,
                         "The backup file " + *path + " could not be written: " + problem + ".",
                         "Backup Inventory", MsgStyle::Ok | MsgStyle::IconExclamation);
    }
}

namespace {

// Why the file chosen for a restore cannot be restored, said plainly first.
std::string NotRestorableText(const std::string& path, const std::string& problem) {
    if (!std::ifstream(std::filesystem::path(path), std::ios::binary).is_open()) {
        return "The file " + path + " cannot be read (" + problem + "), so nothing was restored.";
    }
    return "The file " + path + " is not a Tallyvane backup, so nothing was restored.\n\n" +
           "What was found: " + problem + ".";
}

}  // namespace

void CMainFrame::OnRestore() {
    FileDialogRequest request;
    request.title = "Restore Inventory";
    request.defaultExtension = ".inv";
    request.filter = kBackupFilter;
    request.flags = FileFlag::HideReadOnly;
    std::optional<std::string> chosen = FileDialog::Run(this, request);
    if (!chosen) {
        return;
    }
    // A data file of a safety copy made by links stands for its folder.
    const std::string path = RestoreSource(*chosen).string();
    // Checked whole before the question: asking to overwrite everything with
    // a file that cannot be restored only alarms.
    std::string problem;
    if (!IsSoundBackup(path, problem)) {
        MessageBox::Show(this, NotRestorableText(path, problem), "Restoring Inventory",
                         MsgStyle::Ok | MsgStyle::IconExclamation);
        return;
    }
    if (MessageBox::Show(this,
                         "Continuing with this operation will cause all of the current "
                         "inventory information to be overwritten with new information. Do you "
                         "want to continue?",
                         "Restoring Inventory",
                         MsgStyle::YesNo | MsgStyle::IconQuestion) != MsgResult::Yes) {
        return;
    }
    // The file may have changed since it was checked. All four files are
    // written at once: a restore kept only in memory is lost by a crash, and
    // must not mix with another writer's files.
    const bool restored =
        ChangeWithSafetyCopy(*this, this, "Restoring Inventory", SavedFiles::kAll, [&] {
            if (inventory_.ReadBackup(path, vendors_, &problem) == kDone) {
                return true;
            }
            MessageBox::Show(this,
                             "The file " + path + " is not a sound inventory backup (" + problem +
                                 "). Nothing was restored.",
                             "Restoring Inventory", MsgStyle::Ok | MsgStyle::IconExclamation);
            return false;
        });
    if (!restored) {
        return;
    }
    ShowView(kVendors);
}

void CMainFrame::OnImport() {
    // Checked against what is on file now, as the write will be.
    vendors_.ReloadIfChanged();
    inventory_.ReloadIfChanged();
    CImportDlg dialog(vendors_, inventory_, this);
    dialog.SetTable(currentView_ == kVendors     ? ImportTable::kVendors
                    : currentView_ == kCustomers ? ImportTable::kCustomers
                                                 : ImportTable::kItems);
    if (dialog.DoModal() != MsgResult::Ok) {
        return;
    }
    const ImportTable table = dialog.Table();
    const bool imported = ChangeWithSafetyCopy(
        *this, this, "Import",
        table == ImportTable::kVendors ? SavedFiles::kVendors : SavedFiles::kInventory, [&] {
            // A record a query hides is replaced too, and the list then shows
            // them all.
            if (table == ImportTable::kVendors) {
                vendors_.ClearQuery();
            } else if (table == ImportTable::kItems) {
                inventory_.ClearItemQuery();
            }
            if (dialog.Import().Apply(vendors_, inventory_) == kChangeMade) {
                return true;
            }
            MessageBox::Show(this,
                             "There is not enough memory to import the file. Nothing was imported.",
                             "Import", MsgStyle::Ok | MsgStyle::IconExclamation);
            return false;
        });
    if (!imported) {
        return;
    }
    const int list = table == ImportTable::kVendors     ? kVendors
                     : table == ImportTable::kCustomers ? kCustomers
                                                        : kItems;
    if (ShowView(list)) {
        if (auto* rows = qobject_cast<QAbstractItemView*>(view_->Widget())) {
            rows->clearSelection();
        }
    }
}

void CMainFrame::OnPurge() {
    PurgeActivitiesCommand(*this, this);
}

void CMainFrame::OnRemoveAll() {
    RemoveAllItemsCommand(*this, this, [this] { inventory_.ReloadIfChanged(); });
}

void CMainFrame::OnToolbars() {
    CToolbarsDlg dialog(this);
    dialog.viewBar = IsControlBarVisible(kViewBarId);
    dialog.vendorBar = IsControlBarVisible(kVendorBarId);
    dialog.itemBar = IsControlBarVisible(kItemBarId);
    dialog.activityBar = IsControlBarVisible(kActivityBarId);
    dialog.customerBar = IsControlBarVisible(kCustomerBarId);
    dialog.fileBar = IsControlBarVisible(kFileBarId);
    dialog.statusBar = IsControlBarVisible(kStatusBarId);
    if (dialog.DoModal() != MsgResult::Ok) {
        return;
    }
    ShowControlBar(kFileBarId, dialog.fileBar);
    ShowControlBar(kStatusBarId, dialog.statusBar);
    ShowControlBar(kItemBarId, dialog.itemBar);
    ShowControlBar(kVendorBarId, dialog.vendorBar);
    ShowControlBar(kActivityBarId, dialog.activityBar);
    ShowControlBar(kViewBarId, dialog.viewBar);
    ShowControlBar(kCustomerBarId, dialog.customerBar);
}

void CMainFrame::OnCustomPrint() {
    CCustomPrintDlg dialog(this);
    dialog.linesPerPage = printSettings_.linesPerPage;
    dialog.charsPerLine = printSettings_.charsPerLine;
    dialog.company = printSettings_.company;
    if (dialog.DoModal() != MsgResult::Ok) {
        return;
    }
    printSettings_.linesPerPage = dialog.linesPerPage;
    printSettings_.charsPerLine = dialog.charsPerLine;
    printSettings_.company = dialog.company;
    WriteCustomPrintSettings(settings_, printSettings_);
}

void CMainFrame::OnHelpDocument(const char* fileName) {
    const std::filesystem::path document = HelpDocumentPath(
        std::filesystem::current_path(),
        options_.programDirectory.empty()
            ? std::filesystem::path(PathFromQString(QCoreApplication::applicationDirPath()))
            : options_.programDirectory,
        fileName);
    switch (DocumentOpener::Open(document.string())) {
        case OpenOutcome::Opened:
            break;
        case OpenOutcome::Missing:
            MessageBox::Show(this, kFileErrorText, "File Error", MsgStyle::IconExclamation);
            break;
        case OpenOutcome::NoViewer:
            // The document is there: saying it is missing would send the
            // user looking for the wrong fault.
            MessageBox::Show(this, NoViewerText(document.string()), "File Error",
                             MsgStyle::IconExclamation);
            break;
    }
}

}  // namespace tavrin
