#include "instances.h"

#include "draw/random.h"
#include "draw/results.h"
#include "forms/keyboard.h"
#include "windows/form1.h"

#include <QApplication>
#include <QPointer>

namespace instances {

namespace {

struct Instances
{
    // The main window deletes itself when unloaded (deferred), with the
    // windows it owns; reset deletes what is still there.
    QPointer<::Form1> form1;
    QPointer<forms::Keyboard> keyboard; // owned by the application
    draw::Random random;
    draw::Results results;
};

Instances &all()
{
    static Instances instances;
    return instances;
}

} // namespace

::Form1 &Form1()
{
    if (!all().keyboard)
        all().keyboard = new forms::Keyboard(*qApp);
    if (!loadedForm1()) {
        // deleted by its own unload, or by reset
        all().form1 = new ::Form1(all().results, [] { return all().random.next(); });
    }
    return *all().form1;
}

::form2 &form2()
{
    return Form1().form2();
}

::Form3 &Form3()
{
    return Form1().Form3();
}

::Form1 *loadedForm1()
{
    ::Form1 *const main = all().form1;
    return main && !main->isUnloaded() ? main : nullptr;
}

::form2 *loadedform2()
{
    const ::Form1 *const main = loadedForm1();
    return main ? main->loadedform2() : nullptr;
}

::Form3 *loadedForm3()
{
    const ::Form1 *const main = loadedForm1();
    return main ? main->loadedForm3() : nullptr;
}

draw::Random &random()
{
    return all().random;
}

draw::Results &results()
{
    return all().results;
}

void reset()
{
    delete all().form1.data();
    delete all().keyboard.data();
    all().random = draw::Random{};
    all().results = draw::Results{};
}

} // namespace instances
