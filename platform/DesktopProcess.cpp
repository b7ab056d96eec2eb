#include "platform/DesktopProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "platform/QtText.h"

extern char** environ;

namespace tavrin {
namespace {

constexpr std::chrono::milliseconds kPollInterval{20};

// Owns the attributes of one spawn and frees them however it ends.
class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions_);
        posix_spawnattr_init(&attributes_);
        // The viewer reads nothing from this program's terminal.
        posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        // Its own session, so that it is not ended with this program's
        // terminal; the signals Qt may have blocked or ignored come back.
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGCHLD);
        posix_spawnattr_setsigmask(&attributes_, &none);
        posix_spawnattr_setsigdefault(&attributes_, &defaults);
        posix_spawnattr_setflags(
            &attributes_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSetup() {
        posix_spawnattr_destroy(&attributes_);
        posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    const posix_spawn_file_actions_t* Actions() const { return &actions_; }
    const posix_spawnattr_t* Attributes() const { return &attributes_; }

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

// Lets paint and timer events through for `interval`, but no click or key
// that could start another command meanwhile.
void PauseWithEventsFlowing(std::chrono::milliseconds interval) {
    if (QCoreApplication::instance() == nullptr ||
        QThread::currentThread() != QCoreApplication::instance()->thread()) {
        std::this_thread::sleep_for(interval);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(interval, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

std::optional<std::string> RunDesktopQuery(const DesktopCommand& command,
                                           std::chrono::milliseconds limit) {
    QProcess process;
    QStringList arguments;
    for (const std::string& a : command.arguments) {
        arguments << PathToQString(a);
    }
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(PathToQString(command.program), arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(static_cast<int>(limit.count()))) {
        return std::nullopt;
    }
    if (!process.waitForFinished(static_cast<int>(limit.count()))) {
        process.kill();
        process.waitForFinished(static_cast<int>(limit.count()));
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return std::nullopt;
    }
    return process.readAllStandardOutput().toStdString();
}

LaunchOutcome LaunchDesktopProgram(const DesktopCommand& command, std::chrono::milliseconds wait) {
    std::vector<std::string> words;
    words.push_back(command.program);
    words.insert(words.end(), command.arguments.begin(), command.arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);

    SpawnSetup setup;
    pid_t pid = 0;
    if (command.program.empty() || posix_spawnp(&pid, command.program.c_str(), setup.Actions(),
                                                setup.Attributes(), argv.data(), environ) != 0) {
        return LaunchOutcome::NotStarted;
    }

    QElapsedTimer clock;
    clock.start();
    for (;;) {
        int status = 0;
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid) {
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? LaunchOutcome::Started
                                                                 : LaunchOutcome::Failed;
        }
        if (ended < 0) {
            // Someone else reaped it: it did start, and there is no more to know.
            return LaunchOutcome::Started;
        }
        if (clock.elapsed() >= wait.count()) {
            break;
        }
        PauseWithEventsFlowing(kPollInterval);
    }
    // Still running: a viewer that stays in the foreground. It is reaped
    // whenever it ends, so that it leaves no zombie behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return LaunchOutcome::Started;
}

}  // namespace tavrin
