#pragma once

#include <type_traits>

namespace model {

// A part's setter: `value` is stored in `member`, and `changed` is sent only when it differs from what
// was held.
template <class Part, class T>
void StoreAndTell(Part& part, T& member, const std::type_identity_t<T>& value, void (Part::*changed)())
{
    if (member == value)
        return;
    member = value;
    (part.*changed)();
}

}  // namespace model
