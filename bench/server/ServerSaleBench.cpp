// One recorded sale on a server, as the window records it: the inventory
// read once, then each sale appended to the first item and saved as one
// transaction. Prints the best and the median time of the transactions, in
// milliseconds.
//
//   tavrin_server_bench URL [SALES]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/DataSession.h"
#include "data/FixedText.h"
#include "server/ScratchFolder.h"
#include "server/ServerModule.h"

int main(int argc, char** argv) {
    using namespace tavrin;
    if (argc < 2) {
        std::fprintf(stderr, "usage: tavrin_server_bench URL [SALES]\n");
        return 2;
    }
    const int sales = argc > 2 ? std::atoi(argv[2]) : 50;
    std::string problem;
    const ServerModule* module = LoadServerModule(problem);
    std::unique_ptr<InventoryServer> store = module ? module->Open(argv[1], problem) : nullptr;
    ScratchFolder folder;
    if (!store || folder.Path().empty()) {
        std::fprintf(stderr, "tavrin_server_bench: %s\n", problem.c_str());
        return 1;
    }
    DataSession session(folder.Path(), nullptr, store.get());
    if (!session.Load(problem) || session.Inventory().GetAllItems().empty()) {
        std::fprintf(stderr, "tavrin_server_bench: %s\n", problem.c_str());
        return 1;
    }
    std::vector<double> ms;
    for (int i = 0; i < sales; ++i) {
        SoldActivity sale = ZeroRecord<SoldActivity>();
        sale.quantity = 1;
        sale.price = 2;
        sale.cost = 1;
        SetField(sale.customer.lastName, "Bench");
        if (session.Inventory().AddSold(sale, 0, "3/7/1997", 1) != 1)
            return 1;
        const auto start = std::chrono::steady_clock::now();
        if (!session.WriteInventory(problem)) {
            std::fprintf(stderr, "tavrin_server_bench: %s\n", problem.c_str());
            return 1;
        }
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%.2f %.2f\n", ms.front(), ms[ms.size() / 2]);
    return 0;
}
