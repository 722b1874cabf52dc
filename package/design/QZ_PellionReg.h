// Design-time registration of the engine unit: TVrex on the component
// palette. Part of the component package only; programs never call it.
#pragma once

namespace vrex {

namespace QZ_Pellion {
// RegisterComponents("Vrex", {TVrex}).
void Register();
} // namespace QZ_Pellion

} // namespace vrex
