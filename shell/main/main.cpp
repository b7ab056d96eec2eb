// Tallyvane's desktop program. The windows arrive with the application shell;
// until then it says where it would keep its data.
#include <cstdio>
#include <filesystem>

int main() {
    std::printf("Tallyvane: the desktop window is not built yet; data directory is %s\n",
                std::filesystem::current_path().c_str());
    return 0;
}
