#include "Platform/WebEngineStartup.h"

#include <QByteArray>

#include <gtest/gtest.h>

TEST(WebEngineStartup, KnowsTheSoftwareRasterizersByTheirRendererName)
{
    const struct
    {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
        {"NVIDIA GeForce GTX 1660/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebEngineStartup::isSoftwareRasterizer(c.renderer), c.software) << c.renderer;
}
