#pragma once

// A bare window of the forms layer to hold controls under test, counting
// its unload handler's runs.

#include "forms/form.h"

#include <functional>

namespace test_support {

class ProbeForm : public forms::Form
{
public:
    ProbeForm()
        : Form(nullptr, Qt::Window, 3000, 1500)
    {}
    int unloads = 0;
    std::function<void()> onUnload;

protected:
    void Form_Unload() override
    {
        ++unloads;
        if (onUnload)
            onUnload();
    }
};

} // namespace test_support
