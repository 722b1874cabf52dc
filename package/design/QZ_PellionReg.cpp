// The engine unit's Register: one class on the palette page "Vrex".
#include "QZ_PellionReg.h"

#include "DsgnIntf.h"
#include "QZ_Pellion.h"

namespace vrex {

void QZ_Pellion::Register()
{
    RegisterComponents(QStringLiteral("Vrex"), {ClassOf<TVrex>()});
}

} // namespace vrex
