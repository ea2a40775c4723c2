#pragma once
// Defines a function of a library's interface (declared by the library's own header, which
// checks the signature) as a forward to the same symbol in an OnDemandLibrary, looked up on the
// first call.
#include "engine/desktop/ondemand/OnDemandLibrary.h"

#define QUORVANE_FORWARD(library, ret, name, params, args)                                              \
    ret name params {                                                                                  \
        static const auto forward = reinterpret_cast<decltype(&name)>(library.symbol(#name));          \
        return forward args;                                                                           \
    }
