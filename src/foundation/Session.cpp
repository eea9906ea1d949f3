/*
 * Gives every caller the same Session, made at the first call.
 */
#include "foundation/Session.h"

namespace velk {

Session& session()
{
    static Session s;
    return s;
}

} // namespace velk
