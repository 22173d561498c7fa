// Telling a software OpenGL from a hardware one by its GL_RENDERER string.
#include <gtest/gtest.h>

#include "engine/backend/GlProbe.h"

using Engine::GlProbe;

TEST(GlProbe, NamesOfSoftwareRasterizers) {
    struct Case {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI Intel(R) HD Graphics (SWRast)", true},
        {"Software Rasterizer", true},
        {"Google SwiftShader", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},  // LLVM, but a GPU
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(GlProbe::IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
}
