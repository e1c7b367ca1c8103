#pragma once

#include <type_traits>

namespace model {

// Assigns and says whether the value changed; several may change in one step (combine with |, not ||).
template <class T>
bool Change(T& member, const std::type_identity_t<T>& value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}

// A part's setter: `value` is stored in `member`, and `changed` is sent only when it differs from what
// was held.
template <class Part, class T>
void StoreAndTell(Part& part, T& member, const std::type_identity_t<T>& value, void (Part::*changed)())
{
    if (Change(member, value))
        (part.*changed)();
}

}  // namespace model
