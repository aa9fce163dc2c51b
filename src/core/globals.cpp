/*
 * Keeps the single owner of the shared options and database. The constructor registers itself in
 * g_current and throws if an owner already exists, and current() returns that owner. Each setter
 * first stores the new raw pointer where the exported names read it, then swaps ownership, so the
 * old object is freed when the local unique_ptr leaves scope.
 */
#include "core/globals.h"

#include "core/datafile.h"
#include "core/options.h"

#include <stdexcept>

namespace {

core::Globals *g_current = nullptr;
TOptions *g_options = nullptr;
TDatafile *g_datafile = nullptr;

} // namespace

// These are references to the pointers rather than copies, so readers see each replacement but
// cannot assign through them.
TOptions *const &options = g_options;
TDatafile *const &datafile = g_datafile;

namespace core {

Globals::Globals()
{
    if (g_current)
        throw std::logic_error("core::Globals: there is an owner already");
    g_current = this;
}

Globals::~Globals()
{
    // Running reset() before clearing g_current leaves both names null once the owner is gone.
    reset();
    g_current = nullptr;
}

Globals &Globals::current()
{
    if (!g_current)
        throw std::logic_error("core::Globals: no owner was made");
    return *g_current;
}

TOptions *Globals::setOptions(std::unique_ptr<TOptions> options)
{
    // The name reads the new object before the old one is gone, so that
    // nothing reads a freed one.
    g_options = options.get();
    m_options.swap(options);
    return g_options;
}

TOptions &Globals::newOptions()
{
    return *setOptions(std::make_unique<TOptions>());
}

TDatafile *Globals::setDatafile(std::unique_ptr<TDatafile> datafile)
{
    g_datafile = datafile.get();
    m_datafile.swap(datafile);
    return g_datafile;
}

void Globals::reset()
{
    setDatafile(nullptr);
    setOptions(nullptr);
    modules = 0;
}

} // namespace core
