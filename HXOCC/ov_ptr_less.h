#pragma once

#include <boost/shared_ptr.hpp>
#include <functional>

// Orders shared pointers by the address of the object they hold, so that maps keyed by shared
// pointers compare identity, not the pointees' values. An empty pointer comes first.
template <class T> struct ov_ptr_less
{
    bool operator()(const boost::shared_ptr<T>& a, const boost::shared_ptr<T>& b) const
    {
        return std::less<const T*>()(a.get(), b.get());
    }
};
