// Test mode of a scriptable platform layer (message boxes, file and print
// dialogs, document opening, modal forms) for the life of a scope: tests
// script the layer's answers and read back what it was asked.
#pragma once

namespace tavrin {

template <typename Layer>
class TestModeScope {
public:
    TestModeScope() { Layer::SetTestMode(true); }
    ~TestModeScope() { Layer::SetTestMode(false); }
    TestModeScope(const TestModeScope&) = delete;
    TestModeScope& operator=(const TestModeScope&) = delete;
};

}  // namespace tavrin
