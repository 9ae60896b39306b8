#pragma once

#include "BvException.h"

#include <Standard_Failure.hxx>
#include <exception>
#include <iostream>
#include <string>

// Runs a call into a product builder at a component boundary: any exception becomes its text (the
// BvException description, "OCC exception: ", "STD exception: " or "Unknown exception" with the
// reason), given in failure. The caller decides how the failure is told.
template <typename Call> bool bvCaughtCall(Call call, std::string& failure)
{
    try
    {
        call();
        return true;
    }
    catch (const BvException& e)
    {
        failure = e.toString();
    }
    catch (const Standard_Failure& e)
    {
        const char* message = e.GetMessageString();
        failure = std::string("OCC exception: ") + (message ? message : "");
    }
    catch (const std::exception& e)
    {
        failure = std::string("STD exception: ") + e.what();
    }
    catch (...)
    {
        failure = "Unknown exception";
    }
    return false;
}

// The same, with the failure's text also written to std::cerr in one piece without a line end.
template <typename Call> bool bvGuardedCall(Call call, std::string& failure)
{
    if (bvCaughtCall(call, failure))
        return true;
    std::cerr << failure;
    return false;
}
