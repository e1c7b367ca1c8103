#include "model/options.h"

namespace model {

void Options::Set(SourceKind source, bool liveReference)
{
    if (source_ == source && liveReference_ == liveReference)
        return;
    source_ = source;
    liveReference_ = liveReference;
    Q_EMIT changed();
}

void Options::Reset()
{
    if (!source_ && !liveReference_)
        return;
    source_.reset();
    liveReference_ = false;
    Q_EMIT changed();
}

Options& options()
{
    static Options own;
    return own;
}

}  // namespace model
