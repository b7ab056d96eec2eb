/*
 * Keeps a window's inventory in step with a server by passing loads, saves and change notices
 * through one store object. Open hands out a link only once it listens and its folder is filled;
 * from then on the socket notifier drives OnReadable and the timer drives TryReconnect. Both paths
 * share broken_, which ConnectionLost sets and a successful reconnect clears. The link only
 * signals announced changes and a regained connection; reading the data again is left to the
 * receiver.
 */
#include "shell/ServerLink.h"

#include <QSocketNotifier>
#include <QTimer>

#include "data/InventoryData.h"
#include "data/VendorData.h"

namespace tavrin {

namespace {

constexpr int kReconnectMs = 1000;

}  // namespace

std::unique_ptr<ServerLink> ServerLink::Open(const std::string& target, std::string& problem) {
    std::unique_ptr<ServerLink> link(new ServerLink());
    if (link->folder_.Path().empty()) {
        problem = "no folder can be made for the inventory under the temporary directory";
        return nullptr;
    }
    // The PostgreSQL code is loaded only here, for a server.
    if (const ServerModule* module = LoadServerModule(problem))
        link->store_ = module->Open(target, problem);
    // A store that could not be opened stops here with `problem` already set. Listening comes
    // before the first read, so a change committed during that read is still announced.
    if (!link->store_ || !link->store_->Listen(problem) || !link->Refresh(problem))
        return nullptr;
    link->reconnect_ = new QTimer(link.get());
    link->reconnect_->setInterval(kReconnectMs);
    connect(link->reconnect_, &QTimer::timeout, link.get(),
            [l = link.get()] { l->TryReconnect(); });
    link->Watch();
    return link;
}

ServerLink::~ServerLink() = default;

void ServerLink::Watch() {
    // A reconnect can bring a different socket, so the old notifier is never reused.
    delete notifier_;
    notifier_ = nullptr;
    if (store_->Socket() < 0)
        return;
    notifier_ = new QSocketNotifier(store_->Socket(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { OnReadable(); });
}

void ServerLink::OnReadable() {
    bool alive = true;
    const bool announced = store_->TakeChangeNotice(alive);
    if (!alive) {
        ConnectionLost();
        return;
    }
    if (announced)
        emit ChangeAnnounced();
}

void ServerLink::ConnectionLost() {
    // A repeated report must not restart the timer, which would put off the next attempt.
    if (broken_)
        return;
    broken_ = true;
    // A closed socket stays readable, so an enabled notifier would fire again and again.
    if (notifier_ != nullptr)
        notifier_->setEnabled(false);
    reconnect_->start();
}

void ServerLink::TryReconnect() {
    std::string problem;
    // On failure broken_ stays set and the timer keeps running, so the next tick tries both steps
    // again.
    if (!store_->Reconnect(problem) || !store_->Listen(problem))
        return;
    // Cleared before the signal, so that a slot that saves at once reaches Commit.
    broken_ = false;
    reconnect_->stop();
    Watch();
    emit Reconnected();
}

bool ServerLink::Refresh(std::string& problem) {
    InventoryImages images;
    if (!store_->Load(images, problem)) {
        if (store_->Broken(true))
            ConnectionLost();
        return false;
    }
    return store_->WriteImages(images, folder_.Path(), problem);
}

ServerLink::SaveOutcome ServerLink::Save(const CVendorData& vendors,
                                         const CInventoryData& inventory) {
    SaveOutcome outcome;
    std::string problem;
    // While the link is broken nothing is sent; `problem` stays empty and the message below leaves
    // out its parentheses.
    const InventoryServer::Outcome committed =
        broken_ ? InventoryServer::Outcome::kFailed : store_->Commit(vendors, inventory, problem);
    switch (committed) {
        case InventoryServer::Outcome::kCommitted: {
            // Marked only after the commit, so a failed save leaves the changes pending in the
            // tables.
            vendors.MarkWritten();
            inventory.MarkWritten();
            outcome.saved = true;
            // The next refill shows the inventory as the server now holds it,
            // the other copies' changes with this one. When no other copy
            // committed since the window read it, the tables hold that
            // already: nothing to read back.
            if (!store_->HoldsLatest()) {
                // The change is already committed, so a failed read does not alter the outcome.
                std::string ignored;
                (void)Refresh(ignored);
            }
            return outcome;
        }
        case InventoryServer::Outcome::kConflict: {
            outcome.refused = true;
            outcome.message = "Another copy of Tallyvane changed this data on the server " +
                              Describe() +
                              " since this window showed it, so your change was not saved. "
                              "The window now shows the data as it stands.";
            std::string ignored;
            (void)Refresh(ignored);
            return outcome;
        }
        case InventoryServer::Outcome::kFailed:
            break;
    }
    if (broken_ || store_->Broken(true)) {
        ConnectionLost();
        outcome.message = "Your change could not be saved: the server " + Describe() +
                          " cannot be reached" + (problem.empty() ? "" : " (" + problem + ")") +
                          ". Your change is kept in this window and is saved when the server is "
                          "back.";
    } else {
        outcome.message = "Your change could not be saved to the server " + Describe() + ": " +
                          problem + ". Your change is kept in this window.";
    }
    return outcome;
}

}  // namespace tavrin
