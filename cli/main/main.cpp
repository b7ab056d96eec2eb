#include <cstdio>

int main() {
    std::fprintf(stderr, "tavrin-cli: no commands yet\n");
    return 2;
}
