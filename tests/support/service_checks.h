// Tests that need a service running beside them (the CUPS queue, the
// PostgreSQL server): on a developer's machine without it they skip, saying
// why; under CI (CI=true) or the README's test command (which starts the
// services and sets VREX_REQUIRE_SERVICES=1) a missing service fails them.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <gtest/gtest.h>
#include <string>

namespace services {

inline bool Required()
{
    const QByteArray ci = qgetenv("CI").toLower();
    return qEnvironmentVariableIntValue("VREX_REQUIRE_SERVICES") != 0 || ci == "true" || ci == "1";
}

} // namespace services

// Skips the test, or fails it where services are required, with Reason.
#define VREX_MISSING_SERVICE(Reason)                                                                         \
    do {                                                                                                     \
        const std::string missingService = (Reason);                                                         \
        if (services::Required()) FAIL() << missingService << " (required here: CI or scripts/test.sh)";     \
        GTEST_SKIP() << missingService;                                                                      \
    } while (0)
