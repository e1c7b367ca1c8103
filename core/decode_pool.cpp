#include "core/decode_pool.h"

#include <QThreadPool>

QThreadPool& DecodePool()
{
    // One worker per core (the pool's default); destroyed at exit after its workers end, so no
    // decode outlives the program's state.
    static QThreadPool pool;
    return pool;
}
