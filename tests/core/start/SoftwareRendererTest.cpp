/*
 * Checks that IsSoftwareRenderer tells from an OpenGL renderer string alone whether drawing is
 * done by the processor.
 */
#include "core/start/SoftwareRenderer.h"

#include <gtest/gtest.h>

namespace tavo {
namespace {

TEST(SoftwareRenderer, TellsCpuRasterizersFromGraphicsCards)
{
    struct Case {
        const char* renderer; // GL_RENDERER as drivers give it
        bool software;
    };
    // The name may sit inside another, as llvmpipe does within zink's string. "LLVM" by itself
    // must not count, since the Radeon string has it too, and an empty string counts as no
    // software renderer.
    const Case cases[] = {
        { "llvmpipe (LLVM 15.0.6, 256 bits)", true },
        { "softpipe", true },
        { "Software Rasterizer", true },
        { "Google SwiftShader", true },
        { "SwiftShader Device (Subzero)", true },
        { "zink (llvmpipe (LLVM 15.0.6, 256 bits))", true },
        // Graphics cards, among them drivers that name their LLVM.
        { "AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false },
        { "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false },
        { "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false },
        { "virgl (NVIDIA GeForce RTX 3060)", false },
        { "", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
}

} // namespace
} // namespace tavo
