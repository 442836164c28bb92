#include "instances.h"

#include "draw/random.h"
#include "draw/results.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"

#include <QPointer>

namespace instances {

namespace {

struct Instances
{
    // Windows delete themselves when unloaded (deferred); Reset deletes
    // what is still there. form2 and Form3 are owned by Form1.
    QPointer<::Form1> form1;
    QPointer<::form2> form2;
    QPointer<::Form3> form3;
    draw::Random random;
    draw::Results results;
};

Instances &all()
{
    static Instances instances;
    return instances;
}

template<class Window>
Window *loaded(const QPointer<Window> &window)
{
    return window && !window->IsUnloaded() ? window.data() : nullptr;
}

} // namespace

::Form1 &Form1()
{
    if (!loaded(all().form1))
        all().form1 = new ::Form1; // deleted by its own unload, or by Reset
    return *all().form1;
}

::form2 &form2()
{
    if (!loaded(all().form2))
        all().form2 = new ::form2(&Form1());
    return *all().form2;
}

::Form3 &Form3()
{
    if (!loaded(all().form3))
        all().form3 = new ::Form3(&Form1());
    return *all().form3;
}

::Form1 *LoadedForm1()
{
    return loaded(all().form1);
}

::form2 *Loadedform2()
{
    return loaded(all().form2);
}

::Form3 *LoadedForm3()
{
    return loaded(all().form3);
}

draw::Random &Rnd()
{
    return all().random;
}

draw::Results &results()
{
    return all().results;
}

void Reset()
{
    delete all().form3.data();
    delete all().form2.data();
    delete all().form1.data();
    all().random = draw::Random{};
    all().results = draw::Results{};
}

} // namespace instances
