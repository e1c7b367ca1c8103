#include "model/options.h"

namespace model {

void Options::Set(const OptionValues& values)
{
    if (values_ == values)
        return;
    values_ = values;
    Q_EMIT changed();
}

void Options::Reset()
{
    Set(OptionValues{});
}

Options& options()
{
    static Options own;
    return own;
}

}  // namespace model
