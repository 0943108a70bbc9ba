#pragma once

// The collaborator a caller or test injected, else the process's shared one: the rule behind
// every "given or shared instance" accessor. shared is the shared instance's getter.
template <class T, class Shared>
T& injectedOrShared(T* injected, Shared shared)
{
    return injected ? *injected : shared();
}
