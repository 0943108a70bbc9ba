#pragma once

#include <QHash>
#include <QString>

#include <functional>

class NotificationCenter;
class QObject;
class ViewController;

// Page containers by their exact class name, as the market-to-page table names them. Each
// container registers itself from its own source (PageContainerRegistrar); tests fill a
// registry of their own with doubles.
class PageContainerRegistry
{
public:
    using Factory = std::function<ViewController*(QObject* parent, NotificationCenter* center)>;

    // The containers of the program.
    static PageContainerRegistry& shared();

    // The factory of a container class made from (parent, centre); a family container takes the
    // program's parts first.
    template<typename Container>
    static Factory factoryOf()
    {
        return [](QObject* parent, NotificationCenter* center) -> ViewController* {
            if constexpr (requires { typename Container::Parts; })
                return new Container(typename Container::Parts{}, parent, center);
            else
                return new Container(parent, center);
        };
    }

    // A second factory under one name replaces the first.
    void add(const QString& className, Factory factory);
    // Null for a name without a container.
    ViewController* create(const QString& className, QObject* parent, NotificationCenter* center) const;

private:
    QHash<QString, Factory> m_factories;
};
