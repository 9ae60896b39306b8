#pragma once

#include <utility>

// Gives a variable a temporary value and puts the old one back when it goes out of scope, also on
// an exception.
template <typename T> class BvScopedValue
{
public:
    // target is lent and must outlive this object.
    BvScopedValue(T& target, T value) : m_target(target), m_kept(std::move(target))
    {
        m_target = std::move(value);
    }
    ~BvScopedValue() { m_target = std::move(m_kept); }
    BvScopedValue(const BvScopedValue&) = delete;
    BvScopedValue& operator=(const BvScopedValue&) = delete;

private:
    T& m_target;
    T m_kept;
};
