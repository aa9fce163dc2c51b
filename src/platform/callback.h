#pragma once

#include <QByteArray>

#include <atomic>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

namespace platform {

// An event of a component: a handler that may be empty, called
// synchronously, with an identity. A component that replaces another's
// handler for a while keeps the old one and its own; when it gives the event
// back it restores the old handler only if the event still holds its own,
// which it tells by comparing the two (==).
//
// A handler made from an object and one of its member functions is equal to
// every handler made from the same pair, like a bound method; a handler made
// from any other callable is equal only to its own copies.
template <typename... Args>
class Callback {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}

    template <typename F,
              typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Callback> &&
                                          !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                                          std::is_invocable_v<F &, Args...>>>
    Callback(F f)
        : m_fn(std::move(f)), m_serial(nextSerial())
    {
    }

    template <typename T>
    Callback(T *object, void (T::*method)(Args...))
        : m_fn([object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); }),
          m_object(object),
          m_method(reinterpret_cast<const char *>(&method), sizeof method)
    {
    }

    explicit operator bool() const { return bool(m_fn); }

    // Calls the handler when there is one.
    void operator()(Args... args) const
    {
        if (m_fn)
            m_fn(std::forward<Args>(args)...);
    }

    friend bool operator==(const Callback &a, const Callback &b)
    {
        if (!a.m_fn || !b.m_fn)
            return !a.m_fn && !b.m_fn;
        if (a.m_object || b.m_object)
            return a.m_object == b.m_object && a.m_method == b.m_method;
        return a.m_serial == b.m_serial;
    }

private:
    static quint64 nextSerial()
    {
        static std::atomic<quint64> serial{0};
        return ++serial;
    }

    std::function<void(Args...)> m_fn;
    quint64 m_serial = 0;
    const void *m_object = nullptr;
    QByteArray m_method;
};

} // namespace platform
