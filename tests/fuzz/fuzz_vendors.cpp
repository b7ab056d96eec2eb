// libFuzzer entry point: see FuzzLoaders.h for how the input is laid out.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/fuzz/FuzzLoaders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tavrin::fuzz::LoadVendorsInput(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
