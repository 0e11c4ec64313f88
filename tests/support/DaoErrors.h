#pragma once

#include "DaoException.h"

#include <functional>

// The engine error number an operation raises, 0 when it raises none.
inline long DaoErrorOf(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const CDaoException& e) {
        return e.GetErrorCode();
    }
    return 0;
}

// The description of the engine error an operation raises, empty when none.
inline QString DaoDescriptionOf(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const CDaoException& e) {
        return e.GetDescription();
    }
    return QString();
}
