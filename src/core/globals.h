#pragma once

// The state the whole program shares: the options of this run and the
// database. One object, made in main() (and by the test programs), owns both;
// the names `options` and `datafile` only read what it holds, so nothing else
// can replace or free them, and reset() takes a test back to a clean start in
// one call.

#include <memory>

class TDatafile;
class TOptions;

namespace core {

class Globals {
public:
    // Becomes the owner that current() returns; there is one at a time.
    Globals();
    // Frees what it holds; `options` and `datafile` are null afterwards.
    ~Globals();
    Globals(const Globals &) = delete;
    Globals &operator=(const Globals &) = delete;

    // The owner made in main(); throws std::logic_error when there is none.
    static Globals &current();

    // Replaces the options (null frees them); the previous object is freed.
    TOptions *setOptions(std::unique_ptr<TOptions> options);
    // Fresh options with their defaults.
    TOptions &newOptions();
    // Replaces the database (null frees it); the previous object is freed.
    TDatafile *setDatafile(std::unique_ptr<TDatafile> datafile);
    // Frees the options and the database, and sets the module flags to 0.
    void reset();

private:
    std::unique_ptr<TOptions> m_options;
    std::unique_ptr<TDatafile> m_datafile;
};

} // namespace core

// The options of this run (null before they are made).
extern TOptions *const &options;
// The database (null before the main window made it).
extern TDatafile *const &datafile;
