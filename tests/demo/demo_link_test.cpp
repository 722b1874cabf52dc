// The web address of the demo's link label: a setting (VREX_DEMO_URL) with a
// default, opened only when it is an http or https address.
#include "Unit1.h"

#include <QUrl>
#include <gtest/gtest.h>

using namespace vrex;

TEST(DemoLink, OnlyAnHttpOrHttpsAddressIsOpened)
{
    const struct
    {
        const char* Setting; // nullptr: not set
        const char* Opened;  // empty: nothing is opened
    } cases[] = {
        {nullptr, "https://velmora.example/components/"},
        {"", "https://velmora.example/components/"},
        {"https://reports.example.org/vrex", "https://reports.example.org/vrex"},
        {"  http://intranet.example/demo  ", "http://intranet.example/demo"},
        {"HTTPS://Upper.example/", "https://upper.example/"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"ftp://files.example/", ""},
        {"/usr/bin/xterm", ""},
        {"https://", ""},
        {"not an address", ""},
    };
    const QByteArray saved = qgetenv("VREX_DEMO_URL");
    const bool wasSet = qEnvironmentVariableIsSet("VREX_DEMO_URL");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Setting ? c.Setting : "(not set)");
        if (c.Setting)
            qputenv("VREX_DEMO_URL", c.Setting);
        else
            qunsetenv("VREX_DEMO_URL");
        EXPECT_EQ(DemoLinkAddress().toString().toStdString(), std::string(c.Opened));
    }
    if (wasSet)
        qputenv("VREX_DEMO_URL", saved);
    else
        qunsetenv("VREX_DEMO_URL");
}
