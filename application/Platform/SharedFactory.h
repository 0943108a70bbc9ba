#pragma once

#include <QtGlobal>

// The one instance of a core interface whose implementation lives in the widget layer: the
// widget layer registers its factory when it is linked; the first call to instance() makes the
// object, which is never destroyed. A program of the core alone has none and stops with the
// given message if it asks.
template <class Service>
class SharedFactory
{
public:
    using Make = Service* (*)();

    static void set(Make make) { factory() = make; }

    static Service& instance(const char* missingMessage)
    {
        if (!factory())
            qFatal("%s", missingMessage);
        static Service* const made = factory()();
        return *made;
    }

private:
    static Make& factory()
    {
        static Make make = nullptr;
        return make;
    }
};
